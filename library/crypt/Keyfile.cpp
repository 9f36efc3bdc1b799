// Key records: the built-in record and .KEY files, which hold a record
// enciphered as a whole with the key-stream cipher under a fixed pass phrase.
#include <vrx32/fileio.h>

#include "cryptobox.h"

#include <strings.h>

#include <cstring>

namespace vrx::cryptobox {
namespace {

// 113 bytes: printable text and blanks with two bytes above 127.
constexpr char kPassPhrase[] =
    "Sealed under the lamp of the quiet archive, seven keys turn once; what the box keeps, only its own key returns "
    "\xA7\xB6";
static_assert(sizeof kPassPhrase - 1 == 113, "the pass phrase is 113 bytes");

constexpr char kKeyExtension[] = ".KEY";

bool loaded = false;

}  // namespace

bool keyLoaded() { return loaded; }

}  // namespace vrx::cryptobox

// Every stage but adaptive Huffman; the key text is 69 bytes without a zero.
CryptoboxKey VRXVORLIX0 = {
    {0, 0, 0, 0}, 0, 1, 1, 1, 1, 1, 1, 1, 1, {}, {'\x53', '\x0F', '\x23', '\xF5', '\xD3', '\x4F', '\x1F', '\x06',
                                                  '\xFF', '\x05', '\x71', '\x29', '\xE0', '\x01', '\xA3', '\xC4',
                                                  '\x5C', '\xAC', '\xED', '\x78', '\x54', '\xC9', '\xC3', '\xEA',
                                                  '\xF6', '\xE4', '\x4D', '\x7C', '\xB8', '\xED', '\x96', '\xE5',
                                                  '\x94', '\xE7', '\x60', '\x8E', '\xB4', '\x3A', '\x98', '\x36',
                                                  '\xE4', '\x73', '\xEA', '\x9F', '\xD4', '\x02', '\x03', '\x82',
                                                  '\x07', '\x63', '\x8F', '\x5E', '\xFA', '\xE7', '\x06', '\x06',
                                                  '\x61', '\x0E', '\x1C', '\xBA', '\x80', '\xFA', '\x44', '\x5F',
                                                  '\x7F', '\x28', '\x03', '\xB5', '\xE6'}};

CryptoboxKey *VRXLoadKey(const char *path) {
  if (path == nullptr) return nullptr;
  BYTE image[CRYPTOBOX_KEY_BYTES];
  // A missing or short key file gives no record rather than one of garbage.
  if (VRXBload(path, image, CRYPTOBOX_KEY_BYTES) != CRYPTOBOX_KEY_BYTES) return nullptr;
  auto *key = static_cast<CryptoboxKey *>(GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, sizeof(CryptoboxKey)));
  if (key == nullptr) return nullptr;
  VRXBufcrypt(vrx::cryptobox::kPassPhrase, image, CRYPTOBOX_KEY_BYTES);
  vrx::cryptobox::readKeyImage(image, *key);
  vrx::cryptobox::loaded = true;
  return key;
}

void VRXSaveKey(char *path, CryptoboxKey key) {
  if (path == nullptr) return;
  // The extension is recognised in any case; folders and name stay as given,
  // since on this file system their case names a different file.
  const size_t length = std::strlen(path);
  const size_t extension = sizeof vrx::cryptobox::kKeyExtension - 1;
  if (length < extension || strcasecmp(path + length - extension, vrx::cryptobox::kKeyExtension) != 0) {
    std::memcpy(path + length, vrx::cryptobox::kKeyExtension, extension + 1);
  }
  BYTE image[CRYPTOBOX_KEY_BYTES];
  vrx::cryptobox::writeKeyImage(key, image);
  VRXBufcrypt(vrx::cryptobox::kPassPhrase, image, CRYPTOBOX_KEY_BYTES);
  VRXBsave(path, image, CRYPTOBOX_KEY_BYTES);
}
