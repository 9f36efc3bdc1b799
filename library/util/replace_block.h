// The text encoders hand their result back in the caller's buffer variable:
// the old global-memory block is released only once the new one exists.
#ifndef VRX32_UTIL_REPLACE_BLOCK_H
#define VRX32_UTIL_REPLACE_BLOCK_H

#include <windows.h>

namespace vrx::util {

// A zero-filled fixed global block of `bytes` bytes, or null.
inline unsigned char *allocateGlobalBytes(size_t bytes) {
  return static_cast<unsigned char *>(GlobalAlloc(GPTR, bytes));
}

// Frees the caller's block and stores the new one in its place.
inline void replaceCallerBlock(char **buffer, unsigned char *fresh) {
  GlobalFree(*buffer);
  *buffer = reinterpret_cast<char *>(fresh);
}

}  // namespace vrx::util

#endif
