// The fuzz input as a picture file of its own, given to one of the library's
// readers: a damaged file gives null or a picture, never a read or write
// outside the reader's buffers.
#ifndef VRX32_GRAPHICS_FUZZ_PICTURE_FILE_H
#define VRX32_GRAPHICS_FUZZ_PICTURE_FILE_H

#include <unistd.h>
#include <vrx32.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// The codec libraries are not instrumented: a fixed head (a signature, a
// first segment) written before the input lets every input reach them.
inline void readAsFile(const char *name, const char *head, size_t headSize, const uint8_t *data, size_t size,
                       WHANDLE *(*reader)(const char *)) {
  static const std::string folder = std::filesystem::temp_directory_path().string();
  const std::string path = folder + "/fuzz_" + name + "." + std::to_string(getpid());
  FILE *file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return;
  std::fwrite(head, 1, headSize, file);
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  WHANDLE *handle = reader(path.c_str());
  if (handle != nullptr) VRXDeleteWhandle(handle);
  std::remove(path.c_str());
}

#endif
