// The library's 32-bit table hash. It uses the reflected CRC-32 table but
// shifts left and keeps only the low 16 bits of the running value, so it is
// not a CRC; archives store values of exactly this kind.
#include <vrx32/hash.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// Only the low byte of the running value feeds the next step's table index;
// the rest is shifted out within two steps. So the chain through all but the
// last two bytes is low = L(low ^ byte) with L(x) the low byte of kTable[x],
// and L is linear over GF(2) as the table is. Folding a block of bytes then
// needs one table of L^k per position, and the lookups of one block do not
// wait on each other.
constexpr size_t kBlock = 16;
using PowerTables = std::array<std::array<uint8_t, 256>, kBlock>;

constexpr PowerTables makePowers() {
  PowerTables powers{};
  for (size_t x = 0; x < 256; ++x) {
    uint8_t value = static_cast<uint8_t>(x);
    for (size_t k = 0; k < kBlock; ++k) {
      value = static_cast<uint8_t>(kTable[value]);
      powers[k][x] = value;
    }
  }
  return powers;
}

constexpr PowerTables kPowers = makePowers();  // kPowers[k] is L^(k+1)

unsigned chainLowByte(unsigned low, const unsigned char *bytes, size_t count) {
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "blocks are read little-endian");
  for (; count >= kBlock; count -= kBlock, bytes += kBlock) {
    uint64_t first;
    uint64_t second;
    std::memcpy(&first, bytes, 8);
    std::memcpy(&second, bytes + 8, 8);
    first ^= low;
    unsigned folded = 0;
    for (size_t i = 0; i < 8; ++i) {
      folded ^= kPowers[kBlock - 1 - i][(first >> (8 * i)) & 0xFF];
      folded ^= kPowers[7 - i][(second >> (8 * i)) & 0xFF];
    }
    low = folded;
  }
  for (; count > 0; --count, ++bytes) low = kPowers[0][(low ^ *bytes) & 0xFF];
  return low;
}

uint32_t update(uint32_t hash, const unsigned char *bytes, size_t count) {
  if (count > 2) {
    hash = chainLowByte(hash & 0xFFu, bytes, count - 2);
    bytes += count - 2;
    count = 2;
  }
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
