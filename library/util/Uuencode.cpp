// Uuencoding without begin and end lines: lines of up to 45 bytes, each led by
// its length character and ended by a line feed, then an empty line (a blank)
// and six zero bytes. Zero is written as a blank, not a backquote.
#include <vrx32/strings.h>

#include "replace_block.h"

#include <climits>
#include <cstdint>

namespace {

constexpr int kLineBytes = 45;
constexpr int kSpareBytes = 45;
constexpr int kTrailerZeros = 6;
constexpr int kDecodeSlack = 8;

inline unsigned char sixBits(unsigned value) { return static_cast<unsigned char>((value & 63) + 32); }
inline unsigned decodedValue(unsigned char c) { return (c - 32u) & 63u; }

int64_t encodedLength(int len) {
  const int64_t fullLines = len / kLineBytes;
  const int lastLine = len % kLineBytes;
  int64_t total = 1 + kTrailerZeros + fullLines * (2 + 4 * (kLineBytes / 3));
  if (lastLine > 0) total += 2 + 4 * ((lastLine + 2) / 3);
  return total;
}

}  // namespace

int VRXUuencode(char **buffer, int len) {
  if (buffer == nullptr || (len > 0 && *buffer == nullptr)) return -1;
  if (len < 0) len = 0;
  const int64_t length = encodedLength(len);
  if (length > INT_MAX - kSpareBytes) return -1;
  unsigned char *encoded = vrx::util::allocateGlobalBytes(static_cast<size_t>(length + kSpareBytes));
  if (encoded == nullptr) return -1;

  const unsigned char *in = reinterpret_cast<const unsigned char *>(*buffer);
  unsigned char *out = encoded;
  for (int start = 0; start < len; start += kLineBytes) {
    const int lineBytes = len - start < kLineBytes ? len - start : kLineBytes;
    *out++ = sixBits(static_cast<unsigned>(lineBytes));
    for (int i = 0; i < lineBytes; i += 3) {
      const unsigned b0 = in[start + i];
      const unsigned b1 = i + 1 < lineBytes ? in[start + i + 1] : 0;
      const unsigned b2 = i + 2 < lineBytes ? in[start + i + 2] : 0;
      out[0] = sixBits(b0 >> 2);
      out[1] = sixBits((b0 << 4) | (b1 >> 4));
      out[2] = sixBits((b1 << 2) | (b2 >> 6));
      out[3] = sixBits(b2);
      out += 4;
    }
    *out++ = '\n';
  }
  *out++ = ' ';  // the empty line that ends the data; the zeros are already there

  vrx::util::replaceCallerBlock(buffer, encoded);
  return static_cast<int>(length);
}

// Driven by the length characters; a group that the `len` characters do not
// hold in full ends the decoding, so nothing past them is read.
int VRXUudecode(char **buffer, int len) {
  if (buffer == nullptr || (len > 0 && *buffer == nullptr)) return -1;
  if (len < 0) len = 0;
  if (len > INT_MAX - kDecodeSlack) return -1;
  unsigned char *decoded = vrx::util::allocateGlobalBytes(static_cast<size_t>(len) + kDecodeSlack);
  if (decoded == nullptr) return -1;

  const unsigned char *in = reinterpret_cast<const unsigned char *>(*buffer);
  int position = 0;
  int produced = 0;
  bool complete = true;
  while (complete && position < len) {
    const unsigned lineBytes = decodedValue(in[position++]);
    if (lineBytes == 0) break;
    unsigned kept = 0;
    for (unsigned group = 0; group < (lineBytes + 2) / 3; ++group) {
      if (len - position < 4) {
        complete = false;
        break;
      }
      const unsigned s0 = decodedValue(in[position]);
      const unsigned s1 = decodedValue(in[position + 1]);
      const unsigned s2 = decodedValue(in[position + 2]);
      const unsigned s3 = decodedValue(in[position + 3]);
      position += 4;
      // All three bytes are stored (the block has room: four characters
      // give three bytes); only those the line length keeps are counted.
      decoded[produced] = static_cast<unsigned char>((s0 << 2) | (s1 >> 4));
      decoded[produced + 1] = static_cast<unsigned char>((s1 << 4) | (s2 >> 2));
      decoded[produced + 2] = static_cast<unsigned char>((s2 << 6) | s3);
      const unsigned taken = lineBytes - kept < 3 ? lineBytes - kept : 3;
      kept += taken;
      produced += static_cast<int>(taken);
    }
    ++position;  // the line feed
  }

  vrx::util::replaceCallerBlock(buffer, decoded);
  return produced;
}
