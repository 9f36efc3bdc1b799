// Existence and size of a file, through the platform's file-open service.
#include <vrx32/fileio.h>

int VRXExist(const char *path) {
  OFSTRUCT info;
  return OpenFile(path, &info, OF_EXIST) == HFILE_ERROR ? -1 : 0;
}

int VRXFilesize(const char *path) {
  OFSTRUCT info;
  HFILE file = OpenFile(path, &info, OF_READ);
  if (file == HFILE_ERROR) return static_cast<int>(INVALID_FILE_SIZE);
  DWORD size = GetFileSize(reinterpret_cast<HANDLE>(intptr_t{file}), nullptr);
  _lclose(file);
  return static_cast<int>(size);
}
