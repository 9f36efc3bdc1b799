// Arbitrary archives through VRXExtractCRY under every choice of stages: an
// extraction must end in its result or a message, never outside a buffer.
// Input: one byte of stage flags, 2 bytes of original size, 2 bytes of
// largest output, then the stored data; the header around them is well
// formed (checksum included) so the run gets past the magic and into the
// stages. Small sizes keep the runs fast; the unit tests cover huge ones.
#include <vrx32.h>
#include <winlayer/agent.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "key_folder.h"

namespace {

void putLong(BYTE *at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<BYTE>(value >> (8 * i));
}

uint32_t twoBytes(const uint8_t *at) { return at[0] | static_cast<uint32_t>(at[1]) << 8; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  cryptfuzz::loadAnyKey();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 5 || size > (1u << 20)) return 0;
  CryptoboxKey key = VRXVORLIX0;
  const uint8_t flags = data[0];
  key.ahuff = flags & 1;
  key.lzw15v = flags & 2;
  key.lzss = flags & 4;
  key.protection = flags & 8;
  key.checksum = flags & 16;
  key.bufcrypt = flags & 32;
  key.des = flags & 64;
  key.uuencode = flags & 128;

  const size_t stored = size - 5;
  std::string archive(CRY_HEADER_BYTES + stored, '\0');
  BYTE *image = reinterpret_cast<BYTE *>(archive.data());
  std::memcpy(image, "FUCQ", 4);
  putLong(image + 4, twoBytes(data + 1));
  putLong(image + 8, static_cast<uint32_t>(stored));
  putLong(image + 148, twoBytes(data + 3));
  if (stored > 0) std::memcpy(image + CRY_HEADER_BYTES, data + 5, stored);
  putLong(image + 144, static_cast<uint32_t>(VRXMakeHash(1, image + CRY_HEADER_BYTES, static_cast<int>(stored))));

  const std::string path = cryptfuzz::workFolder() + "/input.cry";
  FILE *file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || std::fwrite(archive.data(), 1, archive.size(), file) != archive.size()) std::abort();
  std::fclose(file);

  CryHeader header;
  std::memset(&header, 0, sizeof header);
  BYTE *restored = VRXExtractCRY(&header, &key, path.c_str(), nullptr, nullptr);
  GlobalFree(restored);
  winlayer::agent::reset();  // the transcript would grow with every message
  return 0;
}
