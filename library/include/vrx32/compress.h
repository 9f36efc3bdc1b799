/* The shared bit stream and the five buffer-to-buffer compressors.

   Every compressed buffer starts with a signature byte of its method; an
   expander refuses any other first byte with -1. The stream carries no
   length: the caller sizes the output areas. One compression or expansion
   runs at a time in the whole library, since all share the bit stream. */
#ifndef VRX32_COMPRESS_H
#define VRX32_COMPRESS_H

#include <vrx32/base.h>

/* Bit-stream state. Bits go most significant first within each byte. Before
   using the bit routines on your own buffers, set the cursor, VRXmask = 0x80,
   VRXrack = 0 and, when writing, VRXpaksize = 0. */
VRXVAR BYTE *VRXadrsource;         /* next input byte */
VRXVAR BYTE *VRXadrdest;           /* next output byte */
VRXVAR DWORD VRXmask;              /* bit of the rack the next bit goes to or comes from */
VRXVAR DWORD VRXrack;              /* byte being assembled or taken apart */
VRXVAR DWORD VRXpaksize;           /* bytes written by the output routines and signatures */
VRXVAR const BYTE VRXmasktable[8]; /* 0x80, 0x40, ... 0x01 */
VRXVAR const BYTE VRXbittable[8];  /* 0x01, 0x02, ... 0x80 */

/* Writes one bit (non-zero writes 1); a byte reaches the output when complete. */
VRXAPI void VRXOutputBit(int bit);
/* Writes the low `count` bits of `code` (1 to 32), most significant first. */
VRXAPI void VRXOutputBits(DWORD code, int count);
/* Reads one bit: 0 or 1. */
VRXAPI int VRXInputBit(void);
/* Reads `count` bits (1 to 32), the first read being the most significant. */
VRXAPI DWORD VRXInputBits(int count);

/* Compressors: the number of bytes written to `dest`, signature included.
   Expanders: the number of bytes written, or -1 for a foreign first byte. */
VRXAPI int VRXCompress_lzss(const BYTE *source, BYTE *dest, int len); /* signature 'f' */
VRXAPI int VRXExpand_lzss(const BYTE *source, BYTE *dest);

/* LZARI stores no end mark: the expander is told the original length and
   returns 0 on success. */
VRXAPI int VRXCompress_lzari(const BYTE *source, BYTE *dest, int len); /* signature 'n' */
VRXAPI int VRXExpand_lzari(const BYTE *source, BYTE *dest, int len);

VRXAPI int VRXCompress_lzw15v(const BYTE *source, BYTE *dest, int len); /* signature 'h' */
VRXAPI int VRXExpand_lzw15v(const BYTE *source, BYTE *dest);

VRXAPI int VRXCompress_ahuff(const BYTE *source, BYTE *dest, int len); /* signature 'd' */
VRXAPI int VRXExpand_ahuff(const BYTE *source, BYTE *dest);

VRXAPI int VRXCompress_arith1e(const BYTE *source, BYTE *dest, int len); /* signature 'i' */
VRXAPI int VRXExpand_arith1e(const BYTE *source, BYTE *dest);

#endif
