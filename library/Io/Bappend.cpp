/*
 * Appends bytes to a file, creating it when absent; -1 when it cannot be opened, otherwise
 * fclose's result.
 */
#include <vrx32/fileio.h>

#include <cstdio>

int VRXBappend(const char *path, const void *data, int bytes) {
  FILE *file = path != nullptr ? std::fopen(path, "ab") : nullptr;
  if (file == nullptr) return -1;
  if (bytes > 0 && data != nullptr) std::fwrite(data, 1, static_cast<size_t>(bytes), file);
  return std::fclose(file);
}
