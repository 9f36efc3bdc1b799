// VRXBload: reads a file, or its first bytes, into the caller's buffer.
#include <vrx32/fileio.h>
#include <vrx32/report.h>

namespace {
constexpr const char *kModule = "Io/Bload";
constexpr int kOpenFailureLine = 43;
constexpr const char *kOpenFailure = "Error while openning a file in Bload function";
}  // namespace

int VRXBload(const char *path, void *buffer, int bytes) {
  OFSTRUCT info;
  HFILE file = OpenFile(path, &info, OF_READ | OF_PROMPT);
  if (file < 0) {
    VRXWarningex(kModule, kOpenFailureLine, path, kOpenFailure, static_cast<int>(GetLastError()));
    return -1;
  }
  // "The whole file" is bounded by what the file holds, never by a guess.
  UINT wanted = bytes > 0 ? static_cast<UINT>(bytes) : GetFileSize(reinterpret_cast<HANDLE>(intptr_t{file}), nullptr);
  if (wanted == INVALID_FILE_SIZE) wanted = 0;
  UINT got = _lread(file, buffer, wanted);
  _lclose(file);
  return got == static_cast<UINT>(HFILE_ERROR) ? -1 : static_cast<int>(got);
}
