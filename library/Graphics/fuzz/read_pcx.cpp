// Reads arbitrary bytes as a PCX file.
#include "picture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  readAsFile("read_pcx", "", 0, data, size, VRXReadPCX);
  return 0;
}
