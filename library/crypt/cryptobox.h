// What the crypto box's files share: the file images of its two records,
// its messages, its size limits and the key-loaded flag.
#ifndef VRX_CRYPT_CRYPTOBOX_H
#define VRX_CRYPT_CRYPTOBOX_H

#include <vrx32/crypt.h>

#include <climits>

namespace vrx::cryptobox {

inline constexpr BYTE kMagic[4] = {'F', 'U', 'C', 'Q'};

// Buffers are sized with int arithmetic (size + 10000, 4 x size + 10000),
// so no source or restored file may be larger than this.
inline constexpr int kSlack = 10000;
inline constexpr LONG kLargestOriginal = (INT_MAX - kSlack) / 4;
inline constexpr LONG kLargestStageOutput = INT_MAX - kSlack;

inline constexpr const char *kFileNotFound = "File not found !";
inline constexpr const char *kNotEnoughMemory = "Not Enough memory !";
inline constexpr const char *kSaveFailed = "Error while saving .cry file";
inline constexpr const char *kLoadFailed = "Error while loading";
inline constexpr const char *kNotCryptobox = "Not a Cryptobox file format";
inline constexpr const char *kLoadKeyFirst = "You must load the KEY first !";
inline constexpr const char *kBadCrc = "BAD CRC !";
inline constexpr const char *kBadKey =
    "BAD KEY !\r\nThis file was not Cryptoboxed\r\nwith this key... Try another One...";
inline constexpr const char *kBadKeyLzw =
    "BAD KEY !\r\nThis file was not Cryptoboxed\r\nwith this key->.. Try another One...";
inline constexpr const char *kSizeMismatch = "Error while UnCryptoboxing!";

// Every box message: caption "Warning" with the error icon.
void warn(HWND owner, const char *message);

// Little-endian file images; the header's data reference goes out as zeros
// and is left null when read.
void writeKeyImage(const CryptoboxKey &key, BYTE image[CRYPTOBOX_KEY_BYTES]);
void readKeyImage(const BYTE image[CRYPTOBOX_KEY_BYTES], CryptoboxKey &key);
void writeHeaderImage(const CryHeader &header, BYTE image[CRY_HEADER_BYTES]);
void readHeaderImage(const BYTE image[CRY_HEADER_BYTES], CryHeader &header);

// The key text of a record, cut at 127 bytes when it lacks its zero.
struct KeyText {
  char text[CRYPTOBOX_KEYTEXT_BYTES];
};
KeyText keyTextOf(const CryptoboxKey &key);

// Replaces the archive at `path` whole, as every save does (links followed,
// permissions kept, the old file intact on failure); false when it could
// not be written.
bool writeArchive(const char *path, const CryHeader &header, const BYTE *data);

bool keyLoaded();

// Grows a global-memory block to hold at least `needed` bytes, keeping its
// contents; false (the block unchanged) when there is no memory.
inline bool ensureCapacity(BYTE *&block, SIZE_T needed) {
  if (GlobalSize(block) >= needed) return true;
  auto *grown = static_cast<BYTE *>(GlobalReAlloc(block, needed, GMEM_MOVEABLE));
  if (grown == nullptr) return false;
  block = grown;
  return true;
}

}  // namespace vrx::cryptobox

#endif
