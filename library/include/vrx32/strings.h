/* Byte, bit and string utilities, text encodings of binary data, EBCDIC and
   the library's shared random generator. */
#ifndef VRX32_STRINGS_H
#define VRX32_STRINGS_H

#include <vrx32/base.h>

#include <stdio.h>

/* Little-endian fields on an open stdio stream. The writers return the result
   of their last putc; the readers do not check for the end of the stream, so
   a byte read past it adds EOF (-1) to the sum. */
VRXAPI int VRXW1byte(int value, FILE *stream);
VRXAPI int VRXW2byte(int value, FILE *stream);
VRXAPI int VRXW4byte(LONG value, FILE *stream);
VRXAPI int VRXR1byte(FILE *stream);
VRXAPI int VRXR2byte(FILE *stream);
VRXAPI LONG VRXR4byte(FILE *stream);
/* The value unchanged when the low 16 bits of `intel` are non-zero, else with
   its bytes reversed. */
VRXAPI LONG VRXmotr2intellng(LONG value, int intel);
VRXAPI WORD VRXmotr2intelint(WORD value, int intel);

/* In-place string surgery; characters are compared as bytes (low 8 bits). */
/* Deletes the character at `pos`; returns the length before the call. */
VRXAPI int delchar(char *str, int pos);
/* Deletes the first `ch` found from index 1 on; returns the length before. */
VRXAPI int strdel(char *str, int ch);
/* Deletes every `ch`; returns the length before the last deletion. */
VRXAPI int strdelall(char *str, int ch);
/* Replaces every `from` with `to`; the result is always 0. */
VRXAPI int strrepall(char *str, int from, int to);
/* Copies `src` up to its first `ch` (not copied); returns the address of the
   terminating zero written into `dst`. */
VRXAPI char *strcpyuntil(char *dst, const char *src, int ch);
/* Deletes everything up to and including the first `ch` (the whole string
   when there is none); returns the length just before the final deletion, 0
   when `ch` did not occur. */
VRXAPI int strdeluntil(char *str, int ch);

/* Numbers and bits. Values are 32-bit; parsing stops at the first character
   that does not belong to the number. */
VRXAPI LONG VRXHstri(const char *str);
/* strtol with base 0 (16 when the text ends in H or h), on at most 127
   characters, clamped to the 32-bit range. */
VRXAPI LONG VRXHex2int(const char *str);
VRXAPI LONG VRXbstri(const char *str);
/* Writes `value` in `base` (lower-case digits); returns the address of the
   terminating zero, or NULL for a base above 36 or below 2. */
VRXAPI char *VRXLtostr(char *out, LONG value, UINT base);
/* The low `n` bits as 0 and 1, a blank between groups of four, right-aligned
   in `width` characters; `out` needs max(width, n + (n - 1) / 4) + 1 bytes
   (width + 2 when n is 0, which writes width + 1 blanks). */
VRXAPI void VRXbitstring(char *out, DWORD value, int n, int width);
VRXAPI int VRXbitcount(DWORD value);
/* Bit `index` of a byte array, bit 0 being the least significant of byte 0. */
VRXAPI int VRXgetbit(const void *data, int index);
VRXAPI void VRXsetbit(void *data, int index, int on);

/* Text encodings. `*buffer` must be a GlobalAlloc block; it is freed and
   replaced by a new GlobalAlloc block holding the result. */
/* Lines of up to 45 bytes, then a blank and six zero bytes; returns the
   encoded length (the block has 45 spare bytes after it). */
VRXAPI int VRXUuencode(char **buffer, int len);
/* Decodes at most `len` characters; returns the number of bytes produced. */
VRXAPI int VRXUudecode(char **buffer, int len);
/* Two capital letters per byte, then six zero bytes; returns 2 * len + 6. */
VRXAPI int VRXZEPHENCODE(char **buffer, int len);
/* One byte per letter pair; returns len / 2, or 0 when that is not positive. */
VRXAPI int VRXZEPHDECODE(char **buffer, int len);

/* EBCDIC: two 256-entry tables, each the exact inverse of the other. */
VRXAPI int ASCIItoEBCDIC(int c);
VRXAPI int EBCDICtoASCII(int c);

/* One generator for the whole library: state = state * 134775813 + 1. */
VRXAPI void VRXInitRandom(void);
VRXAPI DWORD VRXMyRandom(void);
/* A value in 0 .. n - 1; 0 without drawing when n is 0. */
VRXAPI DWORD VRXRandom(DWORD n);
/* A value in a .. b inclusive; `a` without drawing when the range covers all
   2^32 values (b = a - 1). */
VRXAPI DWORD VRXRnd(DWORD a, DWORD b);

#endif
