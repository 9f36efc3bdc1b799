// Line readers for the host's text configuration files.
#include <vrx32/system.h>

#include "../util/long32.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr int textLineBytes = 1000;  // the caller's buffer of VRXLoadstr

// Reads one line into `buffer` only when one was read, so a failed read
// leaves the previous line in place rather than undefined bytes.
bool readLine(char *buffer, int size, FILE *file) {
  char line[textLineBytes];
  if (size > textLineBytes) size = textLineBytes;
  if (std::fgets(line, size, file) == nullptr) return false;
  std::memcpy(buffer, line, std::strlen(line) + 1);
  return true;
}
}  // namespace

int VRXLoadint(FILE *file) {
  readLine(VRXpp, sizeof VRXpp, file);
  return vrx::strtol32(VRXpp, 10);
}

void VRXLoadstr(char *buf, FILE *file) {
  // At the end of the file the caller's buffer may never have been written.
  if (!readLine(buf, textLineBytes, file)) {
    buf[0] = '\0';
    return;
  }
  size_t length = std::strlen(buf);
  if (length > 0 && buf[length - 1] == '\n') buf[--length] = '\0';
  for (size_t i = 0; i < length; ++i) {
    const unsigned char byte = static_cast<unsigned char>(buf[i]);
    if (byte < 32 || byte >= 128) buf[i] = ' ';
  }
}

char *VRXLoadrem(FILE *file) { return readLine(VRXpp, sizeof VRXpp, file) ? VRXpp : nullptr; }
