// Reads arbitrary bytes as a BMP file: a damaged file gives null or a
// picture, never a read or write outside the reader's buffers.
#include <vrx32.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::string path = "/tmp/fuzz_read_bmp." + std::to_string(getpid());
  FILE *file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  WHANDLE *handle = VRXReadBMP(path.c_str());
  if (handle != nullptr) VRXDeleteWhandle(handle);
  std::remove(path.c_str());
  return 0;
}
