// VRXPatchfile: copies the start of one file into another at an offset.
#include <vrx32/fileio.h>

#include <cstdio>

// Overwrites the target in place from `offset` with up to maxbytes taken from the start of the
// source. The target must already exist, since "r+b" does not create it. Returns -1 when either
// file fails to open or the offset is negative or cannot be reached; otherwise it returns fclose's
// result.
int VRXPatchfile(const char *target, const char *source, int offset, int maxbytes) {
  FILE *out = target != nullptr ? std::fopen(target, "r+b") : nullptr;
  FILE *in = source != nullptr ? std::fopen(source, "rb") : nullptr;
  if (out == nullptr || in == nullptr) {
    if (out != nullptr) std::fclose(out);
    if (in != nullptr) std::fclose(in);
    return -1;
  }
  std::fseek(in, 0, SEEK_END);
  long sourceSize = std::ftell(in);
  std::fseek(in, 0, SEEK_SET);
  // A 100-byte source with maxbytes 40 copies 40 bytes.
  long remaining = sourceSize < maxbytes ? sourceSize : maxbytes;
  bool positioned = offset >= 0 && std::fseek(out, offset, SEEK_SET) == 0;
  unsigned char chunk[16384];
  while (positioned && remaining > 0) {
    size_t want = remaining < static_cast<long>(sizeof chunk) ? static_cast<size_t>(remaining) : sizeof chunk;
    size_t got = std::fread(chunk, 1, want, in);
    // Stops early when the source yields fewer bytes than expected.
    if (got == 0) break;
    std::fwrite(chunk, 1, got, out);
    remaining -= static_cast<long>(got);
  }
  std::fclose(in);
  int closed = std::fclose(out);
  return positioned ? closed : -1;
}
