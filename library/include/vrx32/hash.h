/* The library's 32-bit table hash and MD5 in the library's byte order. */
#ifndef VRX32_HASH_H
#define VRX32_HASH_H

#include <vrx32/base.h>

#include <stdio.h>

/* The library hash of `len` bytes, started from 0xFFFFFFFF; the first
   argument plays no part (callers pass 1). */
VRXAPI LONG VRXMakeHash(int ignored, const void *data, int len);
/* Continues the running value in `*hash` over `len` more bytes; returns 0. */
VRXAPI int VRXUpdateHash(LONG *hash, const void *data, int len);
/* Hashes the next `len` bytes of the stream into `*hash`; 1 on success, 0
   when a read yields nothing (then `*hash` covers the bytes read so far). */
VRXAPI int VRXGetFileHash(FILE *stream, LONG len, LONG *hash);
/* The hash of the next `len` bytes of the stream, or 0 on failure. */
VRXAPI LONG VRXMakeFileHash(FILE *stream, LONG len);

/* MD5 over `len` bytes; `out` receives the 16 digest bytes with each group of
   four reversed (every state word most significant byte first). The library
   has one MD5 context: no two threads may hash at the same time. */
VRXAPI void VRXMD5_crypt(const void *data, int len, void *out);
/* Pads and finishes the library's MD5 context into its digest buffer. */
VRXAPI void VRXMD5Final(void);
/* Copies the digest buffer to `out` in library order and clears it. */
VRXAPI void VRXMD5GetHash(void *out);

#endif
