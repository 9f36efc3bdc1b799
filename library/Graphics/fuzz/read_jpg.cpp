// Reads arbitrary bytes as the stream after a JFIF file's first segment: a
// damaged file gives null or a picture, never a read or write outside the
// reader's buffers, and the codec's fatal errors do not end the process.
#include <unistd.h>
#include <vrx32.h>

#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Start of image and a JFIF segment, so every input reaches the codec.
  static const uint8_t jfif[20] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',  'F',  'I',  'F',
                                   0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
  static const std::string path = "/tmp/fuzz_read_jpg." + std::to_string(getpid());
  FILE *file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(jfif, 1, sizeof jfif, file);
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  WHANDLE *handle = VRXReadJPG(path.c_str());
  if (handle != nullptr) VRXDeleteWhandle(handle);
  std::remove(path.c_str());
  return 0;
}
