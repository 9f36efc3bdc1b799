// Pixel blocks that cross the library interface: fixed global-memory blocks,
// so a block's address is also its handle.
#ifndef VRX32_GRAPHICS_UTILSBLOCK_H
#define VRX32_GRAPHICS_UTILSBLOCK_H

#include <windows.h>

#include <climits>
#include <cstdint>

namespace vrx {

inline BYTE *allocatePixels(int64_t bytes, bool zeroed) {
  if (bytes < 0) return nullptr;
  return static_cast<BYTE *>(GlobalAlloc(zeroed ? GPTR : GMEM_FIXED, static_cast<SIZE_T>(bytes ? bytes : 1)));
}

// Releases a block given by its address, also when a caller handed in the
// locked bytes of a moveable block.
inline void releasePixels(void *bytes) {
  if (bytes == nullptr || GlobalFree(bytes) == nullptr) return;
  HGLOBAL handle = GlobalHandle(bytes);
  if (handle == nullptr) return;
  GlobalUnlock(handle);
  GlobalFree(handle);
}

// width x height x bytesPerPixel when both sizes are positive and the
// product fits 32 bits; -1 otherwise.
inline int64_t checkedPixelBytes(int width, int height, int64_t bytesPerPixel) {
  if (width <= 0 || height <= 0) return -1;
  const int64_t bytes = int64_t(width) * height * bytesPerPixel;
  return bytes > INT_MAX ? -1 : bytes;
}

}  // namespace vrx

#endif
