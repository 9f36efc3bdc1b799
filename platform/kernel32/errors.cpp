// The thread's last-error value, the errno mapping and the system's texts.
#include <winlayer/layer.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "error_texts.h"

namespace {
// Each thread has its own copy, so a failure in one thread never overwrites the code another
// thread is about to read. It starts as ERROR_SUCCESS.
thread_local DWORD lastError = ERROR_SUCCESS;
}

DWORD WINAPI GetLastError(void) { return lastError; }
void WINAPI SetLastError(DWORD code) { lastError = code; }

// Maps a POSIX errno to the nearest Windows code. Several errno values share a code (EMFILE and
// ENFILE both give ERROR_TOO_MANY_OPEN_FILES), zero gives ERROR_SUCCESS, and any value not listed
// gives ERROR_INVALID_FUNCTION.
DWORD WinLayerErrorFromErrno(int error) {
  switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EEXIST: return ERROR_FILE_EXISTS;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOSPC: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case ETIMEDOUT: return ERROR_TIMEOUT;
    default: return ERROR_INVALID_FUNCTION;
  }
}

DWORD WINAPI FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                            void *arguments) {
  (void)languageId;
  (void)arguments;
  // FROM_STRING wins when FROM_SYSTEM is also set. The language and arguments are ignored, so any
  // inserts in the text are copied as they stand.
  const char *text = nullptr;
  if (flags & FORMAT_MESSAGE_FROM_STRING)
    text = static_cast<const char *>(source);
  else if (flags & (FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_FROM_HMODULE))
    text = winlayer::systemErrorText(messageId);
  if (text == nullptr || buffer == nullptr) {
    SetLastError(text == nullptr ? 317 /* ERROR_MR_MID_NOT_FOUND */ : ERROR_INVALID_PARAMETER);
    return 0;
  }
  const size_t length = std::strlen(text);
  // With ALLOCATE_BUFFER, buffer is really the address of an LPSTR that receives a LocalAlloc
  // block of at least size bytes. Example: a 44-character text with size 0 gets 45 bytes.
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    const size_t bytes = length + 1 > size ? length + 1 : size;
    auto *allocated = static_cast<char *>(LocalAlloc(LMEM_FIXED, bytes));
    if (allocated == nullptr) return 0;
    std::memcpy(allocated, text, length + 1);
    *reinterpret_cast<LPSTR *>(buffer) = allocated;
    return static_cast<DWORD>(length);
  }
  // The return counts characters without the terminator, but the buffer must hold the terminator
  // too, so a 44-character text needs size 45.
  if (length + 1 > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, text, length + 1);
  return static_cast<DWORD>(length);
}
