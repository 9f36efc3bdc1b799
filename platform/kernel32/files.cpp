// OpenFile and the _l* calls over POSIX descriptors. An HFILE is the
// descriptor itself; where a HANDLE is asked for, a small value is one too.
#include <winlayer/layer.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "handles.h"

namespace {

// Fills the caller's record only when one is given. The name is cut to OFS_MAXPATHNAME-1
// characters and terminated by hand, because strncpy leaves no terminator when it cuts.
void fillInfo(LPOFSTRUCT info, LPCSTR fileName, DWORD error) {
  if (info == nullptr) return;
  info->cBytes = sizeof(OFSTRUCT);
  info->fFixedDisk = 1;
  info->nErrCode = static_cast<WORD>(error);
  if (fileName != nullptr) {
    std::strncpy(info->szPathName, fileName, OFS_MAXPATHNAME - 1);
    info->szPathName[OFS_MAXPATHNAME - 1] = '\0';
  }
}

// Puts the same error in the record and in the thread's last error, so every failing path of
// OpenFile reports alike.
HFILE fail(LPOFSTRUCT info, LPCSTR fileName, DWORD error) {
  fillInfo(info, fileName, error);
  SetLastError(error);
  return HFILE_ERROR;
}

// Only the low two bits choose the access mode; any value other than OF_WRITE or OF_READWRITE, 3
// included, opens read-only. O_CLOEXEC keeps the descriptor out of spawned programs, and OF_CREATE
// empties an existing file.
int openFlags(UINT style) {
  int flags = O_CLOEXEC;
  switch (style & 3) {
    case OF_WRITE: flags |= O_WRONLY; break;
    case OF_READWRITE: flags |= O_RDWR; break;
    default: flags |= O_RDONLY; break;
  }
  if (style & OF_CREATE) flags |= O_CREAT | O_TRUNC;
  return flags;
}

// True when stat fails (open then reports the real error) or when the path is not a directory.
bool isRegularFileOrAbsent(const char *path) {
  struct stat info;
  return stat(path, &info) != 0 || !S_ISDIR(info.st_mode);
}

}  // namespace

HFILE WINAPI OpenFile(LPCSTR fileName, LPOFSTRUCT info, UINT style) {
  // The record keeps a cut copy of a longer name; the file is the whole path.
  if (fileName == nullptr || std::strlen(fileName) >= PATH_MAX)
    return fail(info, fileName, fileName == nullptr ? ERROR_INVALID_PARAMETER : ERROR_FILENAME_EXCED_RANGE);
  // OF_PARSE only fills the record and returns 0; nothing is opened.
  if (style & OF_PARSE) {
    fillInfo(info, fileName, 0);
    return 0;
  }
  // A successful delete returns 1, not a descriptor.
  if (style & OF_DELETE) {
    if (unlink(fileName) != 0) return fail(info, fileName, WinLayerErrorFromErrno(errno));
    fillInfo(info, fileName, 0);
    return 1;
  }
  // Directories are refused before open, since a read-only open of a directory could succeed.
  if (!isRegularFileOrAbsent(fileName)) return fail(info, fileName, ERROR_ACCESS_DENIED);
  // Repeats only while the user answers Retry; each pass tries the open again.
  for (;;) {
    int descriptor = open(fileName, openFlags(style), 0666);
    if (descriptor >= 0) {
      fillInfo(info, fileName, 0);
      // OF_EXIST only checks that the file opens: the descriptor is closed and 1 returned.
      if (style & OF_EXIST) {
        close(descriptor);
        return 1;
      }
      return descriptor;
    }
    const DWORD error = WinLayerErrorFromErrno(errno);
    const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    // The box appears only with OF_PROMPT, without OF_CREATE, and for a missing file or path; any
    // other error fails at once.
    if (!(style & OF_PROMPT) || !missing || (style & OF_CREATE)) return fail(info, fileName, error);
    // The system's own box; headless, Cancel is its default so nothing loops.
    std::string text = std::string("Cannot find ") + fileName + ".\r\nPlease verify the correct path and file name.";
    if (MessageBoxA(nullptr, text.c_str(), "File Open", MB_RETRYCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDRETRY)
      return fail(info, fileName, error);
  }
}

UINT WINAPI _lread(HFILE file, LPVOID buffer, UINT bytes) {
  size_t total = 0;
  auto *out = static_cast<char *>(buffer);
  // read may return fewer bytes than asked, so the loop goes on until all bytes are in, end of
  // file or an error; EINTR retries. Example: 16 asked at offset 1 of a 5-byte file gives 4.
  while (total < bytes) {
    ssize_t got = read(file, out + total, bytes - total);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      SetLastError(WinLayerErrorFromErrno(errno));
      return HFILE_ERROR;
    }
    if (got == 0) break;
    total += static_cast<size_t>(got);
  }
  return static_cast<UINT>(total);
}

UINT WINAPI _lwrite(HFILE file, LPCCH buffer, UINT bytes) {
  size_t total = 0;
  while (total < bytes) {
    ssize_t put = write(file, buffer + total, bytes - total);
    if (put < 0 && errno == EINTR) continue;
    // A write of zero bytes also fails the call, so the loop cannot spin.
    if (put <= 0) {
      SetLastError(WinLayerErrorFromErrno(errno));
      return HFILE_ERROR;
    }
    total += static_cast<size_t>(put);
  }
  return static_cast<UINT>(total);
}

HFILE WINAPI _lclose(HFILE file) {
  if (close(file) != 0) {
    SetLastError(WinLayerErrorFromErrno(errno));
    return HFILE_ERROR;
  }
  return 0;
}

LONG WINAPI _llseek(HFILE file, LONG offset, int origin) {
  // Origin 1 and 2 map to SEEK_CUR and SEEK_END; any other value seeks from the start.
  off_t at = lseek(file, offset, origin == 2 ? SEEK_END : origin == 1 ? SEEK_CUR : SEEK_SET);
  if (at < 0) {
    SetLastError(WinLayerErrorFromErrno(errno));
    return HFILE_ERROR;
  }
  return static_cast<LONG>(at);
}

DWORD WINAPI GetFileSize(HANDLE file, LPDWORD sizeHigh) {
  struct stat info;
  // descriptorOf gives -1 for handles that are not files, which then report ERROR_INVALID_HANDLE.
  int descriptor = winlayer::descriptorOf(file);
  if (descriptor < 0 || fstat(descriptor, &info) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_FILE_SIZE;
  }
  const uint64_t size = static_cast<uint64_t>(info.st_size);
  if (sizeHigh != nullptr) *sizeHigh = static_cast<DWORD>(size >> 32);
  return static_cast<DWORD>(size);
}

BOOL WINAPI DeleteFileA(LPCSTR fileName) {
  if (fileName == nullptr || unlink(fileName) != 0) {
    SetLastError(fileName == nullptr ? ERROR_INVALID_PARAMETER : WinLayerErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

DWORD WINAPI GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
  char path[4096];
  if (getcwd(path, sizeof path) == nullptr) {
    SetLastError(WinLayerErrorFromErrno(errno));
    return 0;
  }
  const DWORD length = static_cast<DWORD>(std::strlen(path));
  // A missing or too small buffer returns the size needed with the terminator; success returns the
  // length without. Example: "/tmp" with size 4 gives 5, with size 5 gives 4.
  if (buffer == nullptr || size <= length) return length + 1;
  std::memcpy(buffer, path, length + 1);
  return length;
}
