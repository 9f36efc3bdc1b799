// Reads arbitrary bytes as a little-endian TIFF file after its byte order and
// magic number.
#include <winlayer/agent.h>

#include "picture_file.h"

// libtiff's complaints are message boxes; the layer's first font match for
// them leaves a few hundred bytes inside fontconfig for the life of the
// process, which is not the reader's to answer for.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  readAsFile("read_tif", "II*", 4, data, size, VRXReadTIF);
  // Forget the message boxes so the run stays small.
  winlayer::agent::reset();
  return 0;
}
