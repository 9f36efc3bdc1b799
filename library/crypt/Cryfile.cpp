// .cry archives on disk: the 280-byte header image, then exactly as many
// data bytes as its stored length gives. An archive is untrusted input: its
// header is checked against the file and against the box's size limits
// before anything relies on it.
#include <vrx32/fileio.h>

#include "cryptobox.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace vrx::cryptobox {
namespace {

mode_t creationMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool headerFitsFile(const CryHeader &header, int fileSize) {
  return std::memcmp(header.magic, kMagic, 4) == 0 && header.storedLength >= 0 &&
         header.storedLength <= fileSize - CRY_HEADER_BYTES && header.originalSize >= 0 &&
         header.originalSize <= kLargestOriginal && header.largestOutput >= 0 &&
         header.largestOutput <= kLargestStageOutput;
}

}  // namespace

bool writeArchive(const char *path, const CryHeader &header, const BYTE *data) {
  BYTE image[CRY_HEADER_BYTES];
  writeHeaderImage(header, image);
  std::string temporary = std::string(path) + ".XXXXXX";
  const int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) return false;
  fchmod(descriptor, creationMode());
  FILE *file = fdopen(descriptor, "wb");
  if (file == nullptr) {
    close(descriptor);
    unlink(temporary.c_str());
    return false;
  }
  const size_t stored = static_cast<size_t>(header.storedLength);
  bool written = std::fwrite(image, 1, CRY_HEADER_BYTES, file) == CRY_HEADER_BYTES &&
                 (stored == 0 || std::fwrite(data, 1, stored, file) == stored);
  written = std::fclose(file) == 0 && written;
  if (!written || std::rename(temporary.c_str(), path) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace vrx::cryptobox

using namespace vrx::cryptobox;

CryHeader *VRXLoadCRY(const char *path, HWND owner) {
  const int size = path != nullptr ? VRXFilesize(path) : -1;
  if (size < 0) {
    warn(owner, kLoadFailed);
    return nullptr;
  }
  if (size < CRY_HEADER_BYTES) {
    warn(owner, kNotCryptobox);
    return nullptr;
  }
  auto *header = static_cast<CryHeader *>(GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, sizeof(CryHeader)));
  auto *data = static_cast<BYTE *>(GlobalAlloc(GMEM_FIXED, static_cast<SIZE_T>(size) + kSlack));
  const char *failure = nullptr;
  FILE *file = nullptr;
  BYTE image[CRY_HEADER_BYTES];
  const size_t dataBytes = static_cast<size_t>(size) - CRY_HEADER_BYTES;
  if (header == nullptr || data == nullptr) {
    failure = kNotEnoughMemory;
  } else if ((file = std::fopen(path, "rb")) == nullptr) {
    failure = kLoadFailed;
  } else if (std::fread(image, 1, CRY_HEADER_BYTES, file) != CRY_HEADER_BYTES ||
             std::fread(data, 1, dataBytes, file) != dataBytes) {
    failure = kLoadFailed;
  } else {
    readHeaderImage(image, *header);
    if (!headerFitsFile(*header, size)) failure = kNotCryptobox;
  }
  if (file != nullptr) std::fclose(file);
  if (failure != nullptr) {
    GlobalFree(header);
    GlobalFree(data);
    warn(owner, failure);
    return nullptr;
  }
  header->data = data;
  return header;
}

int VRXSaveCRY(const char *path, const CryHeader *header, HWND owner) {
  const bool described =
      header != nullptr && header->storedLength >= 0 && (header->storedLength == 0 || header->data != nullptr);
  if (path == nullptr || !described || !writeArchive(path, *header, header->data)) {
    warn(owner, kSaveFailed);
    return -1;
  }
  return 0;
}
