// Reads arbitrary bytes as a little-endian TIFF file after its byte order and
// magic number: a damaged file gives null or a picture, never a read or write
// outside the reader's buffers.
#include <unistd.h>
#include <vrx32.h>
#include <winlayer/agent.h>

#include <cstdint>
#include <cstdio>
#include <string>

// libtiff's complaints are message boxes; the layer's first font match for
// them leaves a few hundred bytes inside fontconfig for the life of the
// process, which is not the reader's to answer for.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::string path = "/tmp/fuzz_read_tif." + std::to_string(getpid());
  FILE *file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  // libtiff is not instrumented: the header's first bytes are given, so that
  // every input reaches the directory.
  std::fwrite("II*", 1, 4, file);
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  WHANDLE *handle = VRXReadTIF(path.c_str());
  if (handle != nullptr) VRXDeleteWhandle(handle);
  std::remove(path.c_str());
  // libtiff's complaints are message boxes; forget them so the run stays small.
  winlayer::agent::reset();
  return 0;
}
