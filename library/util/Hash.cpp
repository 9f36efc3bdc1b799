// The library's 32-bit table hash. It uses the reflected CRC-32 table but
// shifts left and keeps only the low 16 bits of the running value, so it is
// not a CRC; archives store values of exactly this kind.
#include <vrx32/hash.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr uint32_t kStartValue = 0xFFFFFFFFu;
constexpr size_t kFileChunk = 16000;

constexpr std::array<uint32_t, 256> makeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t entry = i;
    for (int bit = 0; bit < 8; ++bit) entry = (entry & 1) != 0 ? (entry >> 1) ^ 0xEDB88320u : entry >> 1;
    table[i] = entry;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = makeTable();

uint32_t update(uint32_t hash, const unsigned char *bytes, size_t count) {
  for (const unsigned char *end = bytes + count; bytes != end; ++bytes) {
    hash = ((hash & 0xFFFFu) << 8) ^ kTable[(*bytes ^ hash) & 0xFFu];
  }
  return hash;
}

size_t byteCount(int len) { return len > 0 ? static_cast<size_t>(len) : 0; }

// Hashes the next `len` bytes of the stream into `*hash`, storing the value
// after every read; false when the buffer is missing or a read yields nothing.
bool hashStream(FILE *stream, LONG len, uint32_t *hash) {
  *hash = kStartValue;
  unsigned char *chunk = static_cast<unsigned char *>(std::malloc(kFileChunk));
  if (chunk == nullptr) return false;
  bool complete = true;
  for (size_t remaining = byteCount(len); remaining > 0;) {
    const size_t wanted = remaining < kFileChunk ? remaining : kFileChunk;
    const size_t got = std::fread(chunk, 1, wanted, stream);
    if (got == 0) {
      complete = false;
      break;
    }
    *hash = update(*hash, chunk, got);
    remaining -= got;
  }
  std::free(chunk);
  return complete;
}

}  // namespace

LONG VRXMakeHash(int, const void *data, int len) {
  return static_cast<LONG>(update(kStartValue, static_cast<const unsigned char *>(data), byteCount(len)));
}

int VRXUpdateHash(LONG *hash, const void *data, int len) {
  const uint32_t value = update(static_cast<uint32_t>(*hash), static_cast<const unsigned char *>(data), byteCount(len));
  *hash = static_cast<LONG>(value);
  return 0;
}

int VRXGetFileHash(FILE *stream, LONG len, LONG *hash) {
  uint32_t value = kStartValue;
  const bool complete = hashStream(stream, len, &value);
  *hash = static_cast<LONG>(value);
  return complete ? 1 : 0;
}

LONG VRXMakeFileHash(FILE *stream, LONG len) {
  uint32_t value = kStartValue;
  return hashStream(stream, len, &value) ? static_cast<LONG>(value) : 0;
}
