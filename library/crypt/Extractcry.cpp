// Extracting an archive: the box's chain run backwards. Every expansion is
// bounded by the sizes the header promises, so a damaged or foreign archive
// ends in a message, never outside a buffer.
#include <vrx32/fileio.h>
#include <vrx32/hash.h>
#include <vrx32/strings.h>

#include "../Compress/bounded.h"
#include "cryptobox.h"

#include <algorithm>
#include <cstring>

using namespace vrx::cryptobox;

namespace {

using BoundedExpander = int (*)(const BYTE *, int, BYTE *, int);

struct Stage {
  LONG CryptoboxKey::*flag;
  BoundedExpander expand;
  const char *badKey;
};

const Stage kExpansionStages[] = {{&CryptoboxKey::lzss, compress::expandLzss, kBadKey},
                                  {&CryptoboxKey::lzw15v, compress::expandLzw15v, kBadKeyLzw},
                                  {&CryptoboxKey::ahuff, compress::expandAhuff, kBadKey}};

// Undoes the protective transforms; false when memory runs out.
bool unprotect(const CryptoboxKey &key, BYTE *&data, LONG &length) {
  const KeyText keyText = keyTextOf(key);
  if (key.uuencode != 0) {
    char *text = reinterpret_cast<char *>(data);
    const int decoded = VRXUudecode(&text, length);
    if (decoded < 0) return false;  // the buffer is left as it was
    data = reinterpret_cast<BYTE *>(text);
    length = decoded;
  }
  if (key.des != 0) VRXDecrypt_des(data, keyText.text, length);
  if (key.bufcrypt != 0) VRXBufcrypt(keyText.text, data, length);
  return true;
}

// Runs the selected expanders; null when all went well, else the message.
const char *expand(const CryptoboxKey &key, const CryHeader &header, BYTE *&data, LONG &length) {
  // Every stage restores either the source or the output of a compressor,
  // so neither the original size nor the largest output may be exceeded by
  // more than the slack.
  const int capacity = std::max(header.largestOutput, header.originalSize) + kSlack;
  BYTE *output = nullptr;
  for (const Stage &step : kExpansionStages) {
    if (key.*step.flag == 0) continue;
    if (output == nullptr) output = static_cast<BYTE *>(GlobalAlloc(GMEM_FIXED, static_cast<SIZE_T>(capacity)));
    if (output == nullptr) return kNotEnoughMemory;
    const int expanded = step.expand(data, length, output, capacity);
    if (expanded <= 0) {
      GlobalFree(output);
      return step.badKey;
    }
    if (!ensureCapacity(data, static_cast<SIZE_T>(expanded))) {
      GlobalFree(output);
      return kNotEnoughMemory;
    }
    std::memcpy(data, output, static_cast<size_t>(expanded));
    length = expanded;
  }
  GlobalFree(output);
  return nullptr;
}

}  // namespace

BYTE *VRXExtractCRY(CryHeader *header, const CryptoboxKey *key, const char *archive, const char *output, HWND owner) {
  if (!keyLoaded()) {
    MessageBoxA(owner, kLoadKeyFirst, "Info", MB_OK | MB_ICONWARNING);
    return nullptr;
  }
  if (header == nullptr || key == nullptr) return nullptr;
  CryHeader *loaded = VRXLoadCRY(archive, owner);
  if (loaded == nullptr) return nullptr;
  *header = *loaded;
  BYTE *data = loaded->data;
  GlobalFree(loaded);
  header->data = nullptr;

  LONG length = header->storedLength;
  const char *failure = nullptr;
  if (key->checksum != 0 && VRXMakeHash(1, data, length) != header->checksum) {
    failure = kBadCrc;
  } else if (key->protection != 0 && !unprotect(*key, data, length)) {
    failure = kNotEnoughMemory;
  } else {
    failure = expand(*key, *header, data, length);
  }
  if (failure != nullptr) {
    GlobalFree(data);
    warn(owner, failure);
    return nullptr;
  }
  if (length == header->originalSize) {
    if (output != nullptr) VRXBsave(output, data, length);
  } else {
    // The caller knows only the header's size: reading that many bytes of
    // the block must stay inside it, the missing ones reading as zeros.
    if (length < header->originalSize && ensureCapacity(data, static_cast<SIZE_T>(header->originalSize))) {
      std::memset(data + length, 0, static_cast<size_t>(header->originalSize - length));
    }
    warn(owner, kSizeMismatch);
  }
  header->data = data;
  return data;
}
