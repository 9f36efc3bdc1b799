// Pixel blocks that cross the library interface: fixed global-memory blocks,
// so a block's address is also its handle; and the sizes they may have.
#ifndef VRX32_IMAGE_PIXELBLOCK_H
#define VRX32_IMAGE_PIXELBLOCK_H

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

// Pictures read from files are bounded far beyond any real one, so that a
// forged header cannot ask for gigabytes; at four bytes a pixel their blocks
// still pass checkedPixelBytes. Fuzzing builds take far smaller pictures, so
// that an input declaring a large one costs microseconds, not a second.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr int64_t kMaxFilePicturePixels = int64_t(1) << 18;
#else
constexpr int64_t kMaxFilePicturePixels = int64_t(1) << 26;
#endif
static_assert(kMaxFilePicturePixels * 4 <= INT_MAX, "a picture's block stays within the checked sizes");

// Whether a picture of width x height pixels from a file may be read.
inline bool filePictureFits(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxFilePicturePixels && width * height <= kMaxFilePicturePixels;
}

}  // namespace vrx

#endif
