// Code page 1252 to and from UTF-8: one table of the bytes 0x80..0x9F, the
// only ones whose character is not their own number.
#include <winlayer/ansi_code_page.h>

namespace winlayer::text {
namespace {

constexpr char32_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t unicodeOf(unsigned char byte) { return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte; }

// The byte of a character, or -1 when the code page lacks it.
int ansiOf(char32_t code) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<int>(code);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == code) return 0x80 + i;
  return -1;
}

}  // namespace

std::string utf8FromAnsi(std::string_view text) {
  std::string utf8;
  for (unsigned char byte : text) {
    const char32_t code = unicodeOf(byte);
    if (code < 0x80) {
      utf8 += static_cast<char>(code);
    } else if (code < 0x800) {
      utf8 += static_cast<char>(0xC0 | (code >> 6));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      utf8 += static_cast<char>(0xE0 | (code >> 12));
      utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return utf8;
}

std::string ansiFromUtf8(std::string_view text) {
  std::string ansi;
  for (size_t at = 0; at < text.size();) {
    char32_t code = static_cast<unsigned char>(text[at++]);
    int extra = code < 0x80 ? 0 : code < 0xE0 ? 1 : code < 0xF0 ? 2 : 3;
    if (code >= 0x80) code &= 0x3F >> extra;
    for (; extra > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; --extra, ++at)
      code = (code << 6) | (static_cast<unsigned char>(text[at]) & 0x3F);
    if (extra > 0) continue;  // a cut sequence
    if (const int byte = ansiOf(code); byte >= 0) ansi += static_cast<char>(byte);
  }
  return ansi;
}

}  // namespace winlayer::text
