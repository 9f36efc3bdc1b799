// Reads arbitrary bytes as the stream after a JFIF file's first segment; the
// codec's fatal errors must not end the process.
#include "picture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Start of image and a JFIF segment.
  static const char jfif[20] = {'\xFF', '\xD8', '\xFF', '\xE0', 0, 0x10, 'J', 'F', 'I', 'F',
                                0,      1,      1,      0,      0, 1,    0,   1,   0,   0};
  readAsFile("read_jpg", jfif, sizeof jfif, data, size, VRXReadJPG);
  return 0;
}
