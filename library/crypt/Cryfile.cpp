// .cry archives on disk: the 280-byte header image, then exactly as many
// data bytes as its stored length gives. An archive is untrusted input: its
// header is checked against the file and against the box's size limits
// before anything relies on it.
#include <vrx32/fileio.h>

#include "../Io/replace_file.h"
#include "cryptobox.h"

#include <cstdio>
#include <cstring>

namespace vrx::cryptobox {
namespace {

// A header is accepted only with the magic bytes, a non-negative stored length no larger than the
// file minus its header, and sizes inside the box's limits; for a 1000-byte file the stored length
// may be at most 1000 - CRY_HEADER_BYTES.
bool headerFitsFile(const CryHeader &header, int fileSize) {
  return std::memcmp(header.magic, kMagic, 4) == 0 && header.storedLength >= 0 &&
         header.storedLength <= fileSize - CRY_HEADER_BYTES && header.originalSize >= 0 &&
         header.originalSize <= kLargestOriginal && header.largestOutput >= 0 &&
         header.largestOutput <= kLargestStageOutput;
}

}  // namespace

// Writes the header image followed by storedLength data bytes in a single replaceFile call; true
// only when replaceFile returns 0.
bool writeArchive(const char *path, const CryHeader &header, const BYTE *data) {
  BYTE image[CRY_HEADER_BYTES];
  writeHeaderImage(header, image);
  return vrx::io::replaceFile(path, {{image, sizeof image}, {data, static_cast<size_t>(header.storedLength)}}) == 0;
}

}  // namespace vrx::cryptobox

using namespace vrx::cryptobox;

CryHeader *VRXLoadCRY(const char *path, HWND owner) {
  // A null path is handled like a file that cannot be read.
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
  // Sized to the whole file plus kSlack, more than the data after the header needs.
  auto *data = static_cast<BYTE *>(GlobalAlloc(GMEM_FIXED, static_cast<SIZE_T>(size) + kSlack));
  const char *failure = nullptr;
  FILE *file = nullptr;
  BYTE image[CRY_HEADER_BYTES];
  // size is at least CRY_HEADER_BYTES here, so the subtraction cannot wrap.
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
    // The header is judged only after both reads, and against the real file size.
    if (!headerFitsFile(*header, size)) failure = kNotCryptobox;
  }
  if (file != nullptr) std::fclose(file);
  // Any failure frees both blocks; on success the caller owns the header and its data block.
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
  // A positive stored length needs data; an empty archive may have none.
  const bool described =
      header != nullptr && header->storedLength >= 0 && (header->storedLength == 0 || header->data != nullptr);
  if (path == nullptr || !described || !writeArchive(path, *header, header->data)) {
    warn(owner, kSaveFailed);
    return -1;
  }
  return 0;
}
