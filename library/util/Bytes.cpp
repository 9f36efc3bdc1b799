// Little-endian fields on stdio streams and the byte-order swaps for data
// written on big-endian machines.
#include <vrx32/strings.h>

int VRXW1byte(int value, FILE *stream) { return putc(value & 0xFF, stream); }

int VRXW2byte(int value, FILE *stream) {
  putc(value & 0xFF, stream);
  return putc((value >> 8) & 0xFF, stream);
}

int VRXW4byte(LONG value, FILE *stream) {
  const DWORD bits = static_cast<DWORD>(value);
  putc(bits & 0xFF, stream);
  putc((bits >> 8) & 0xFF, stream);
  putc((bits >> 16) & 0xFF, stream);
  return putc((bits >> 24) & 0xFF, stream);
}

int VRXR1byte(FILE *stream) { return getc(stream); }

// The bytes are read in order before they are combined; a read past the end
// contributes EOF to the sum, as callers of old expect.
int VRXR2byte(FILE *stream) {
  const int low = getc(stream);
  const int high = getc(stream);
  return low + 256 * high;
}

LONG VRXR4byte(FILE *stream) {
  const DWORD b0 = static_cast<DWORD>(getc(stream));
  const DWORD b1 = static_cast<DWORD>(getc(stream));
  const DWORD b2 = static_cast<DWORD>(getc(stream));
  const DWORD b3 = static_cast<DWORD>(getc(stream));
  return static_cast<LONG>(b0 + 256u * b1 + 65536u * b2 + 16777216u * b3);
}

LONG VRXmotr2intellng(LONG value, int intel) {
  if ((intel & 0xFFFF) != 0) return value;
  const DWORD bits = static_cast<DWORD>(value);
  return static_cast<LONG>((bits >> 24) | ((bits >> 8) & 0xFF00u) | ((bits << 8) & 0xFF0000u) | (bits << 24));
}

WORD VRXmotr2intelint(WORD value, int intel) {
  if ((intel & 0xFFFF) != 0) return value;
  return static_cast<WORD>((value >> 8) | (value << 8));
}
