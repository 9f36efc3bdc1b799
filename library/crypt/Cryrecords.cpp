// The crypto box's records as they lie in files: explicit little-endian
// images, independent of how the compiler lays the structures out.
#include "cryptobox.h"

#include <cstring>

namespace vrx::cryptobox {
namespace {

// Offset of the in-memory data pointer's field in the header image; the writer stores 0 there,
// since a pointer has no meaning on disk.
constexpr int kHeaderDataOffset = 140;

// Lowest byte first, whatever the host's byte order: 0x01020304 is stored as 04 03 02 01.
void putLong(BYTE *at, LONG value) {
  const DWORD bits = static_cast<DWORD>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<BYTE>(bits >> (8 * i));
}

// Builds the value from the highest byte down, the inverse of putLong; negative values survive the
// round trip through DWORD.
LONG getLong(const BYTE *at) {
  DWORD bits = 0;
  for (int i = 3; i >= 0; --i) bits = bits << 8 | at[i];
  return static_cast<LONG>(bits);
}

// The nine flags from offset 4, in file order.
LONG CryptoboxKey::*const kFlags[] = {&CryptoboxKey::ahuff,    &CryptoboxKey::lzw15v,     &CryptoboxKey::reserved12,
                                      &CryptoboxKey::lzss,     &CryptoboxKey::protection, &CryptoboxKey::checksum,
                                      &CryptoboxKey::bufcrypt, &CryptoboxKey::des,        &CryptoboxKey::uuencode};

}  // namespace

// Layout: magic at 0, the nine flags as four-byte words from 4 to 39, then reserved and keytext as
// raw bytes.
void writeKeyImage(const CryptoboxKey &key, BYTE image[CRYPTOBOX_KEY_BYTES]) {
  std::memcpy(image, key.magic, 4);
  BYTE *at = image + 4;
  for (LONG CryptoboxKey::*flag : kFlags) {
    putLong(at, key.*flag);
    at += 4;
  }
  std::memcpy(at, key.reserved, sizeof key.reserved);
  std::memcpy(at + sizeof key.reserved, key.keytext, sizeof key.keytext);
}

void readKeyImage(const BYTE image[CRYPTOBOX_KEY_BYTES], CryptoboxKey &key) {
  std::memcpy(key.magic, image, 4);
  const BYTE *at = image + 4;
  for (LONG CryptoboxKey::*flag : kFlags) {
    key.*flag = getLong(at);
    at += 4;
  }
  std::memcpy(key.reserved, at, sizeof key.reserved);
  std::memcpy(key.keytext, at + sizeof key.reserved, sizeof key.keytext);
}

// Fixed offsets: magic 0, original size 4, stored length 8, path from 12, data field 140, checksum
// 144, largest output 148, reserved from 152.
void writeHeaderImage(const CryHeader &header, BYTE image[CRY_HEADER_BYTES]) {
  std::memcpy(image, header.magic, 4);
  putLong(image + 4, header.originalSize);
  putLong(image + 8, header.storedLength);
  std::memcpy(image + 12, header.path, CRY_PATH_BYTES);
  putLong(image + kHeaderDataOffset, 0);
  putLong(image + 144, header.checksum);
  putLong(image + 148, header.largestOutput);
  std::memcpy(image + 152, header.reserved, sizeof header.reserved);
}

void readHeaderImage(const BYTE image[CRY_HEADER_BYTES], CryHeader &header) {
  std::memcpy(header.magic, image, 4);
  header.originalSize = getLong(image + 4);
  header.storedLength = getLong(image + 8);
  std::memcpy(header.path, image + 12, CRY_PATH_BYTES);
  // The data pointer is never taken from the file; the loader sets it after reading the data.
  header.data = nullptr;
  header.checksum = getLong(image + 144);
  header.largestOutput = getLong(image + 148);
  std::memcpy(header.reserved, image + 152, sizeof header.reserved);
}

KeyText keyTextOf(const CryptoboxKey &key) {
  KeyText copy;
  std::memcpy(copy.text, key.keytext, sizeof copy.text);
  // The last byte is forced to zero so the text is terminated even when keytext fills its field.
  copy.text[sizeof copy.text - 1] = 0;
  return copy;
}

// A modal error box owned by the given window; the call returns only once the user dismisses it.
void warn(HWND owner, const char *message) { MessageBoxA(owner, message, "Warning", MB_OK | MB_ICONERROR); }

}  // namespace vrx::cryptobox
