// Reads arbitrary bytes as a GIF file after its signature.
#include "picture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // A large logical screen only costs time: the reader's block is as large.
  if (size >= 4 && static_cast<long>(data[0] | data[1] << 8) * (data[2] | data[3] << 8) > (1L << 20)) return 0;
  readAsFile("read_gif", "GIF89a", 6, data, size, VRXReadGIF);
  return 0;
}
