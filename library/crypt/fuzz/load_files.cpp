// Arbitrary files as they arrive, nothing forged: as a key file, as an
// archive read whole and as an archive extracted, so the magic, size and
// checksum checks before extraction meet every kind of header.
#include <vrx32.h>
#include <winlayer/agent.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "key_folder.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  cryptfuzz::loadAnyKey();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 18)) return 0;
  const std::string path = cryptfuzz::workFolder() + "/input.cry";
  FILE *file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);

  if (CryptoboxKey *key = VRXLoadKey(path.c_str())) GlobalFree(key);
  if (CryHeader *header = VRXLoadCRY(path.c_str(), nullptr)) {
    GlobalFree(header->data);
    GlobalFree(header);
  }
  CryHeader header;
  std::memset(&header, 0, sizeof header);
  GlobalFree(VRXExtractCRY(&header, &VRXVORLIX0, path.c_str(), nullptr, nullptr));
  winlayer::agent::reset();  // the transcript would grow with every message
  return 0;
}
