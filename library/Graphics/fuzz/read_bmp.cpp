// Reads arbitrary bytes as a BMP file.
#include "picture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  readAsFile("read_bmp", "", 0, data, size, VRXReadBMP);
  return 0;
}
