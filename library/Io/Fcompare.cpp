// VRXFcompare: byte-for-byte comparison of two files, 16384 bytes at a time.
#include <vrx32/fileio.h>

#include <cstdio>
#include <cstring>

namespace {
constexpr size_t kChunk = 16384;
// Kept between calls, as the interface documents: the function is not reentrant.
unsigned char firstBuffer[kChunk];
unsigned char secondBuffer[kChunk];

int compareOpen(FILE *first, FILE *second) {
  for (;;) {
    size_t firstCount = std::fread(firstBuffer, 1, kChunk, first);
    size_t secondCount = std::fread(secondBuffer, 1, kChunk, second);
    if (firstCount != secondCount || std::memcmp(firstBuffer, secondBuffer, firstCount) != 0) return -1;
    if (firstCount == 0) return 0;
  }
}
}  // namespace

int VRXFcompare(const char *path1, const char *path2) {
  FILE *first = path1 != nullptr ? std::fopen(path1, "rb") : nullptr;
  if (first == nullptr) return -1;
  FILE *second = path2 != nullptr ? std::fopen(path2, "rb") : nullptr;
  if (second == nullptr) {
    std::fclose(first);
    return -1;
  }
  int result = compareOpen(first, second);
  std::fclose(first);
  std::fclose(second);
  return result;
}
