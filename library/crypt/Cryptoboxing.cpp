// Boxing a file: up to three compressors, then up to three protective
// transforms, then an optional checksum, as the key record selects.
#include <vrx32/compress.h>
#include <vrx32/fileio.h>
#include <vrx32/hash.h>
#include <vrx32/strings.h>

#include "cryptobox.h"

#include <cstring>

using namespace vrx::cryptobox;

namespace {

using Compressor = int (*)(const BYTE *, BYTE *, int);

// No compressor writes more than this for `length` input bytes: a byte costs
// at most 9 bits in LZSS, 15 in LZW15V and, with the tree's depth bounded by
// its largest root weight, about 30 in adaptive Huffman; the rest covers the
// signatures and end marks of short inputs.
SIZE_T compressedCapacity(int length) { return static_cast<SIZE_T>(length) * 4 + 1024; }

struct Stage {
  LONG CryptoboxKey::*flag;
  Compressor compress;
};

const Stage kCompressionStages[] = {{&CryptoboxKey::ahuff, VRXCompress_ahuff},
                                    {&CryptoboxKey::lzw15v, VRXCompress_lzw15v},
                                    {&CryptoboxKey::lzss, VRXCompress_lzss}};

// Reads the whole source into a new block of size + 10000 bytes.
BYTE *readSource(const char *source, int size, HWND owner) {
  auto *work = static_cast<BYTE *>(GlobalAlloc(GMEM_FIXED, static_cast<SIZE_T>(size) + kSlack));
  if (work == nullptr) {
    warn(owner, kNotEnoughMemory);
    return nullptr;
  }
  // A file that changed under us or cannot be read is not there to box.
  if (VRXBload(source, work, size) != size) {
    GlobalFree(work);
    warn(owner, kFileNotFound);
    return nullptr;
  }
  return work;
}

bool roomForTheStages(int size) {
  HGLOBAL probe = GlobalAlloc(GMEM_FIXED, static_cast<SIZE_T>(size) * 4 + kSlack);
  GlobalFree(probe);
  return probe != nullptr;
}

// Runs the selected compressors in order; false when memory runs out.
bool compress(const CryptoboxKey &key, BYTE *&work, LONG &stored, LONG &largest) {
  for (const Stage &step : kCompressionStages) {
    if (key.*step.flag == 0) continue;
    auto *stage = static_cast<BYTE *>(GlobalAlloc(GMEM_FIXED, compressedCapacity(stored)));
    if (stage == nullptr) return false;
    const int written = step.compress(work, stage, stored);
    const bool kept = written >= 0 && ensureCapacity(work, static_cast<SIZE_T>(written));
    if (kept) {
      std::memcpy(work, stage, static_cast<size_t>(written));
      stored = written;
      if (written > largest) largest = written;
    }
    GlobalFree(stage);
    if (!kept) return false;
  }
  return true;
}

// The protective transforms; false when memory runs out.
bool protect(const CryptoboxKey &key, BYTE *&work, LONG &stored) {
  const KeyText keyText = keyTextOf(key);
  if (key.bufcrypt != 0) VRXBufcrypt(keyText.text, work, stored);
  if (key.des != 0) VRXEncrypt_des(work, keyText.text, stored);
  if (key.uuencode != 0) {
    char *text = reinterpret_cast<char *>(work);
    const int encoded = VRXUuencode(&text, stored);
    if (encoded < 0) return false;  // the buffer is left as it was
    work = reinterpret_cast<BYTE *>(text);
    stored = encoded;
  }
  return true;
}

}  // namespace

CryHeader *VRXCryptoboxing(CryHeader *header, CryptoboxKey *key, const char *source, const char *archive, HWND owner) {
  if (header == nullptr || key == nullptr || source == nullptr) return header;
  const int size = VRXFilesize(source);
  if (size <= 0) {
    warn(owner, kFileNotFound);
    return nullptr;
  }
  if (size > kLargestOriginal) {
    warn(owner, kNotEnoughMemory);
    return nullptr;
  }
  BYTE *work = readSource(source, size, owner);
  if (work == nullptr) return nullptr;
  header->originalSize = size;
  std::memset(header->path, 0, sizeof header->path);
  std::strncpy(header->path, source, sizeof header->path - 1);
  std::memcpy(key->magic, kMagic, 4);
  std::memcpy(header->magic, kMagic, 4);
  if (!roomForTheStages(size)) {
    warn(owner, kNotEnoughMemory);
    header->originalSize = 0;
    GlobalFree(work);
    return nullptr;
  }

  header->largestOutput = 0;
  LONG stored = size;
  const bool done =
      compress(*key, work, stored, header->largestOutput) && (key->protection == 0 || protect(*key, work, stored));
  if (!done) {
    GlobalFree(work);
    warn(owner, kNotEnoughMemory);
    return nullptr;
  }
  header->storedLength = stored;
  if (key->checksum != 0) header->checksum = VRXMakeHash(1, work, stored);
  // The caller gets the stored bytes in every case and frees them.
  header->data = work;
  if (archive != nullptr && !writeArchive(archive, *header, work)) warn(owner, kSaveFailed);
  return header;
}
