// Extracting an archive: the box's chain run backwards. Every expansion is
// bounded by the sizes the header promises, so a damaged or foreign archive
// ends in a message, never outside a buffer.
#include <vrx32/fileio.h>
#include <vrx32/hash.h>
#include <vrx32/strings.h>

#include "../Compress/bounded.h"
#include "cryptobox.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

using namespace vrx::cryptobox;

namespace {

using BoundedExpander = int (*)(const BYTE *, int, BYTE *, int);

// The most bytes an expander can make of `length` input bytes. Every LZSS
// token and every adaptive-Huffman symbol takes at least one bit for each
// byte it gives; an LZW code takes at least 9 bits, and the k-th code of a
// stream spells at most k bytes.
uint64_t atMostOneBytePerBit(uint64_t length) { return length * 8; }
uint64_t atMostLzwOutput(uint64_t length) {
  const uint64_t codes = length * 8 / 9;
  return codes * (codes + 1) / 2;
}

struct Stage {
  LONG CryptoboxKey::*flag;
  BoundedExpander expand;
  uint64_t (*mostOutput)(uint64_t length);
  const char *badKey;
};

const Stage kExpansionStages[] = {{&CryptoboxKey::lzss, compress::expandLzss, atMostOneBytePerBit, kBadKey},
                                  {&CryptoboxKey::lzw15v, compress::expandLzw15v, atMostLzwOutput, kBadKeyLzw},
                                  {&CryptoboxKey::ahuff, compress::expandAhuff, atMostOneBytePerBit, kBadKey}};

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
  // more than the slack; a stage's room is also no more than its input can
  // give, so that a small damaged archive never asks for the header's size.
  const uint64_t headerRoom = static_cast<uint64_t>(std::max(header.largestOutput, header.originalSize)) + kSlack;
  for (const Stage &step : kExpansionStages) {
    if (key.*step.flag == 0) continue;
    const int room = static_cast<int>(std::min(headerRoom, step.mostOutput(static_cast<uint64_t>(length))));
    auto *output = static_cast<BYTE *>(GlobalAlloc(GMEM_FIXED, static_cast<SIZE_T>(room)));
    if (output == nullptr) return kNotEnoughMemory;
    const int expanded = step.expand(data, length, output, room);
    if (expanded <= 0) {
      GlobalFree(output);
      return step.badKey;
    }
    GlobalFree(data);
    data = output;
    length = expanded;
  }
  return nullptr;
}

// Moves the bytes into a zero-filled block of `size`: a fresh block's pages
// are zero until written, where clearing the tail of a grown one would touch
// every page a damaged header asks for. False (the block unchanged) when
// there is no memory.
bool padWithZeros(BYTE *&data, LONG length, LONG size) {
  auto *padded = static_cast<BYTE *>(GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, static_cast<SIZE_T>(size)));
  if (padded == nullptr) return false;
  std::memcpy(padded, data, static_cast<size_t>(length));
  GlobalFree(data);
  data = padded;
  return true;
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
  // The caller knows only the header's size: reading that many bytes of the
  // block must stay inside it, the missing ones reading as zeros.
  if (failure == nullptr && length < header->originalSize && !padWithZeros(data, length, header->originalSize)) {
    failure = kNotEnoughMemory;
  }
  if (failure != nullptr) {
    GlobalFree(data);
    warn(owner, failure);
    return nullptr;
  }
  if (length == header->originalSize) {
    if (output != nullptr) VRXBsave(output, data, length);
  } else {
    warn(owner, kSizeMismatch);
  }
  header->data = data;
  return data;
}
