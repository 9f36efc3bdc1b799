// Reads arbitrary bytes as a GIF file after its signature: a damaged file
// gives null or a picture, never a read or write outside the reader's buffers.
#include <unistd.h>
#include <vrx32.h>

#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // A large logical screen only costs time: the reader's block is as large.
  if (size >= 4 && static_cast<long>(data[0] | data[1] << 8) * (data[2] | data[3] << 8) > (1L << 20)) return 0;
  static const std::string path = "/tmp/fuzz_read_gif." + std::to_string(getpid());
  FILE *file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  // The decoder is not instrumented: the signature is given, so that every
  // input reaches the screen descriptor.
  std::fwrite("GIF89a", 1, 6, file);
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  WHANDLE *handle = VRXReadGIF(path.c_str());
  if (handle != nullptr) VRXDeleteWhandle(handle);
  std::remove(path.c_str());
  return 0;
}
