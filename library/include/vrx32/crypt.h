/* Ciphers and the crypto box.

   DES and IDEA on single blocks, MDC (a 32-byte block cipher whose round
   function is the MD5 compression), the library's key-stream cipher, and the
   crypto box that packs one file into a .cry archive under a key record.

   Ownership: every block these functions hand to the caller is a
   global-memory block that the caller releases with GlobalFree: the copy
   from VRXInitcrypt, the header block of VRXLoadCRY and the data it refers
   to, the record of VRXLoadKey, the data returned by VRXExtractCRY and the
   data a header refers to after VRXCryptoboxing.

   Nothing here is reentrant: the crypto box and its key-loaded flag are
   shared by the whole library, so one box or extraction runs at a time. */
#ifndef VRX32_CRYPT_H
#define VRX32_CRYPT_H

#include <vrx32/base.h>

/* ---- DES ---- */

/* 16 round keys of two 32-bit words. */
#define VRX_DES_SCHEDULE_WORDS 32

/* Fills the schedule from 8 key bytes (parity bits are ignored); returns 0. */
VRXAPI int VRXdes_key(const BYTE *key, DWORD *schedule);
/* Standard DES on one 8-byte block: `encrypt` 1 enciphers, 0 deciphers.
   `in` and `out` may be the same area. Returns 0. */
VRXAPI int VRXdes_encrypt(const BYTE *in, BYTE *out, const DWORD *schedule, int encrypt);

/* DES over a whole buffer in place, its length unchanged; VRXDecrypt_des
   with the same key text and count restores what VRXEncrypt_des produced.
   The DES key is a one-way digest of the whole key text (every byte counts,
   not only the first 8). Whole blocks are chained (CBC, starting value
   derived from the key); a tail of 1 to 7 bytes is mixed with the enciphered
   last whole block (or the starting value), so no plaintext is left in
   clear. A count of 0 or less leaves the buffer alone. */
VRXAPI void VRXEncrypt_des(void *buffer, const char *keytext, int len);
VRXAPI void VRXDecrypt_des(void *buffer, const char *keytext, int len);

/* ---- IDEA ---- */

#define VRX_IDEA_SCHEDULE_WORDS 52

/* 8 key words, word 0 the most significant part of the 128-bit key. */
VRXAPI void VRXExpandIdealKey(const WORD *key, WORD *schedule);
/* The decryption schedule of an encryption schedule. */
VRXAPI void VRXInvertIdeaKey(const WORD *schedule, WORD *inverse);
/* One block of four 16-bit words in host order; `in` and `out` may be the
   same area. With the inverted schedule it deciphers. */
VRXAPI void VRXIdea_crypt(const WORD *in, WORD *out, const WORD *schedule);

/* ---- MDC ---- */

/* 32-byte blocks under a 96-byte key; `in` and `out` may be the same area. */
VRXAPI void VRXmdc_encrypt(const BYTE *in, BYTE *out, const BYTE *key);
VRXAPI void VRXmdc_decrypt(const BYTE *in, BYTE *out, const BYTE *key);

/* ---- key-stream cipher ---- */

/* A global-memory copy of the key text's bytes (no terminating zero; one
   byte is taken for an empty text). */
VRXAPI BYTE *VRXInitcrypt(const char *keytext);
/* Enciphers or deciphers `len` bytes in place: the same call does both.
   The key text must be at least one byte long; an empty key leaves the
   buffer unchanged. The key text itself is not changed. */
VRXAPI void VRXBufcrypt(const char *keytext, void *buffer, int len);

/* ---- crypto box ---- */

/* Sizes of the records as they lie in files. */
#define CRYPTOBOX_KEY_BYTES 292
#define CRY_HEADER_BYTES 280
#define CRY_PATH_BYTES 128
#define CRYPTOBOX_KEYTEXT_BYTES 128

/* The key record: which stages run and the key text of the ciphers. In a
   .KEY file its 292 bytes are little-endian and enciphered as a whole. */
typedef struct CryptoboxKey {
  BYTE magic[4];   /* F U C Q, written by VRXCryptoboxing */
  LONG ahuff;      /* adaptive Huffman stage on (non-zero) or off */
  LONG lzw15v;     /* LZW15V stage */
  LONG reserved12; /* set in the built-in record, read by nothing */
  LONG lzss;       /* LZSS stage */
  LONG protection; /* the three transforms below run only when set */
  LONG checksum;   /* library hash of the stored data */
  LONG bufcrypt;   /* key-stream cipher */
  LONG des;        /* DES */
  LONG uuencode;   /* uuencoding */
  BYTE reserved[124];
  char keytext[CRYPTOBOX_KEYTEXT_BYTES]; /* zero-terminated */
} CryptoboxKey;

/* The archive header in memory. In the file it takes 280 bytes: the data
   reference is written as four zero bytes and ignored when read. */
typedef struct CryHeader {
  BYTE magic[4];             /* F U C Q */
  LONG originalSize;         /* byte length of the source file */
  LONG storedLength;         /* byte length of the data after the header */
  char path[CRY_PATH_BYTES]; /* source path, zero-terminated */
  BYTE *data;                /* the stored (or, after extraction, restored) data */
  LONG checksum;             /* VRXMakeHash of the stored data */
  LONG largestOutput;        /* largest output of any compression stage */
  BYTE reserved[128];
} CryHeader;

/* The built-in key record: every stage but adaptive Huffman on. */
VRXVAR CryptoboxKey VRXVORLIX0;

/* Packs `source` under `key` (whose magic it sets) into `header` and, when
   `archive` is given, into that file; the archive is replaced only once the
   new one is complete. Returns `header`, whose data reference then holds
   the stored bytes for the caller to free, or null after a message box
   owned by `owner`. */
VRXAPI CryHeader *VRXCryptoboxing(CryHeader *header, CryptoboxKey *key, const char *source, const char *archive,
                                  HWND owner);
/* Restores the archive's bytes (also saved to `output` when given and the
   size is right). Needs a VRXLoadKey first. Returns the data, which
   `header->data` also refers to, or null after a message box. */
VRXAPI BYTE *VRXExtractCRY(CryHeader *header, const CryptoboxKey *key, const char *archive, const char *output,
                           HWND owner);
/* Reads an archive: a new header block whose data reference is a new block
   holding the stored data; null after a message box. */
VRXAPI CryHeader *VRXLoadCRY(const char *path, HWND owner);
/* Writes the header and its stored-length bytes of data; 0 on success, -1
   after a message box. The old file is replaced only by a complete one. */
VRXAPI int VRXSaveCRY(const char *path, const CryHeader *header, HWND owner);
/* Reads and deciphers a .KEY file into a new record and allows extraction
   from then on; null, and no change, for a null path or a file that does not
   hold a whole record. */
VRXAPI CryptoboxKey *VRXLoadKey(const char *path);
/* Upper-cases `path` in place, appends ".KEY" unless it ends so (the buffer
   needs room for 4 more bytes) and writes the enciphered record there. */
VRXAPI void VRXSaveKey(char *path, CryptoboxKey key);

#endif
