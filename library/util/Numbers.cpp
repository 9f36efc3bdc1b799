// Number parsing and printing and bit fields. Values are 32-bit as they were
// when `long` had 32 bits: parsers wrap or clamp in that range.
#include <vrx32/strings.h>

#include "long32.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kHexTextSlot = 128;

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

LONG vrx::strtol32(const char *text, int base) {
  const long long wide = std::strtoll(text, nullptr, base);
  if (wide > INT32_MAX || wide < INT32_MIN) {
    errno = ERANGE;
    return wide > 0 ? INT32_MAX : INT32_MIN;
  }
  return static_cast<LONG>(wide);
}

LONG VRXHstri(const char *str) {
  DWORD value = 0;
  if (str == nullptr) return 0;
  for (int digit; (digit = hexDigit(*str)) >= 0; ++str) value = value * 16 + static_cast<DWORD>(digit);
  return static_cast<LONG>(value);
}

LONG VRXbstri(const char *str) {
  DWORD value = 0;
  if (str == nullptr) return 0;
  for (; *str == '0' || *str == '1'; ++str) value = value * 2 + static_cast<DWORD>(*str - '0');
  return static_cast<LONG>(value);
}

LONG VRXHex2int(const char *str) {
  if (str == nullptr) return 0;
  char text[kHexTextSlot];
  const size_t length = strnlen(str, kHexTextSlot - 1);
  std::memcpy(text, str, length);
  text[length] = '\0';
  int base = 0;
  if (length > 0 && (text[length - 1] == 'H' || text[length - 1] == 'h')) {
    text[length - 1] = '\0';
    base = 16;
  }
  return vrx::strtol32(text, base);
}

// Bases 0 and 1 have no digits and are refused like those above 36. The
// magnitude is taken unsigned, so the most negative value prints in full.
char *VRXLtostr(char *out, LONG value, UINT base) {
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  if (base > 36 || base < 2) return nullptr;
  DWORD magnitude = static_cast<DWORD>(value);
  if (value < 0) {
    *out++ = '-';
    magnitude = 0u - magnitude;
  }
  char reversed[32];
  int count = 0;
  do {
    reversed[count++] = kDigits[magnitude % base];
    magnitude /= base;
  } while (magnitude > 0);
  while (count > 0) *out++ = reversed[--count];
  *out = '\0';
  return out;
}

// The printed length is n + floor((n - 1) / 4), which is -1 for n = 0: the
// padding then comes to width + 1 blanks, as callers have always seen.
void VRXbitstring(char *out, DWORD value, int n, int width) {
  if (n < 0) n = 0;
  const int printed = n == 0 ? -1 : n + (n - 1) / 4;
  for (int pad = width - printed; pad > 0; --pad) *out++ = ' ';
  for (int bit = n - 1; bit >= 0; --bit) {
    *out++ = bit < 32 && ((value >> bit) & 1u) != 0 ? '1' : '0';
    if (bit > 0 && bit % 4 == 0) *out++ = ' ';
  }
  *out = '\0';
}

int VRXbitcount(DWORD value) {
  int count = 0;
  for (; value != 0; value &= value - 1) ++count;
  return count;
}

int VRXgetbit(const void *data, int index) {
  if (index < 0) return 0;
  const unsigned char byte = static_cast<const unsigned char *>(data)[index / 8];
  return (byte >> (index % 8)) & 1;
}

void VRXsetbit(void *data, int index, int on) {
  if (index < 0) return;
  unsigned char &byte = static_cast<unsigned char *>(data)[index / 8];
  const unsigned char mask = static_cast<unsigned char>(1u << (index % 8));
  if (on != 0) {
    byte |= mask;
  } else {
    byte &= static_cast<unsigned char>(~mask);
  }
}
