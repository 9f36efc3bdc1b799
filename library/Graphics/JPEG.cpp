// JPEG/JFIF pictures through the IJG interface: decoded to 24 bits and kept at
// 16, written from 24-bit pixels. The codec's messages become the library's
// reports, and its fatal errors a failed call rather than the end of the process.
#include <vrx32/convert.h>
#include <vrx32/imagefiles.h>
#include <vrx32/report.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

// The IJG header expects the stdio types declared before it.
#include <jpeglib.h>

#include "../Image/Pixelblock.h"
#include "../Image/Whandlerecord.h"
#include "../Io/replace_file.h"
#include "PixelRows.h"

namespace {

constexpr char module[] = "Graphics/Jpeg";
constexpr char errorModule[] = "Graphics/Jpeg/Jerror";
// The JFIF marker must start within the first 49 bytes.
constexpr size_t markerStarts = 49;

struct ErrorManager {
  jpeg_error_mgr standard;
  std::jmp_buf failed;
};

void outputMessage(j_common_ptr codec) {
  char text[JMSG_LENGTH_MAX];
  codec->err->format_message(codec, text);
  VRXWarningex(errorModule, 92, "JPEG outputmessage", text, static_cast<int>(GetLastError()));
}

[[noreturn]] void errorExit(j_common_ptr codec) {
  codec->err->output_message(codec);
  jpeg_destroy(codec);
  VRXWarningex(errorModule, 70, "JPEG error_exit", "The JPEG codec stopped on a fatal error",
               static_cast<int>(GetLastError()));
  std::longjmp(reinterpret_cast<ErrorManager *>(codec->err)->failed, 1);
}

jpeg_error_mgr *errorManager(ErrorManager &manager) {
  jpeg_error_mgr *standard = jpeg_std_error(&manager.standard);
  standard->output_message = outputMessage;
  standard->error_exit = errorExit;
  return standard;
}

// Whether the "JFIF" marker starts within the file's first bytes; the file
// is left at its start.
bool hasJfifMarker(FILE *file) {
  char head[markerStarts + 3];
  const size_t got = std::fread(head, 1, sizeof head, file);
  std::rewind(file);
  for (size_t at = 0; at + 4 <= got; ++at)
    if (std::memcmp(head + at, "JFIF", 4) == 0) return true;
  return false;
}

// The decoded picture as a new 16-bit handle, or null. Rows are packed
// straight into the handle's stored rows, which are bottom-up.
WHANDLE *decode(FILE *file) {
  jpeg_decompress_struct codec;
  ErrorManager errors;
  codec.err = errorManager(errors);
  WHANDLE *volatile handle = nullptr;
  if (setjmp(errors.failed)) {
    if (handle != nullptr) VRXDeleteWhandle(handle);
    return nullptr;
  }
  jpeg_create_decompress(&codec);
  jpeg_stdio_src(&codec, file);
  jpeg_read_header(&codec, TRUE);
  // The size is judged before the codec sets up for it: for a progressive
  // file that means holding the whole picture's coefficients.
  if (!vrx::filePictureFits(codec.image_width, codec.image_height)) {
    jpeg_destroy_decompress(&codec);
    return nullptr;
  }
  // Four bytes a pixel let the rows be packed a word at a time.
  codec.out_color_space = JCS_EXT_RGBX;
  jpeg_start_decompress(&codec);
  if (codec.output_components != 4) {
    jpeg_destroy_decompress(&codec);
    return nullptr;
  }
  const int width = static_cast<int>(codec.output_width);
  const int height = static_cast<int>(codec.output_height);
  handle = vrx::newWhandleToFill(width, height, 16);
  if (handle == nullptr) {
    jpeg_destroy_decompress(&codec);
    return nullptr;
  }
  const size_t stride = static_cast<size_t>(handle->bm->bmWidthBytes + handle->rowPad);
  BYTE *const bottom = handle->bits + stride * static_cast<size_t>(height - 1);
  // One row at a time through a buffer of the codec's memory, so it is
  // released with the codec whatever happens. The codec streams rows that
  // start on a 32-byte boundary past the cache, which makes reading them back
  // at once several times slower: the row starts one byte further on.
  constexpr size_t offBoundary = 1;
  auto *room = static_cast<JSAMPLE *>(codec.mem->alloc_large(reinterpret_cast<j_common_ptr>(&codec), JPOOL_IMAGE,
                                                             static_cast<size_t>(width) * 4 + offBoundary));
  JSAMPROW rgbx = room + offBoundary;
  const auto packRgbx = vrx::pixelRowKernels().packRgbx;
  while (codec.output_scanline < codec.output_height) {
    BYTE *out = bottom - stride * codec.output_scanline;
    jpeg_read_scanlines(&codec, &rgbx, 1);
    packRgbx(rgbx, out, static_cast<size_t>(width));
  }
  jpeg_finish_decompress(&codec);
  jpeg_destroy_decompress(&codec);
  return handle;
}

// Writes the 24-bit handle top row first; false when the codec failed. The
// codec's error exit jumps back here, so nothing that needs destroying may
// live in this frame: the stored rows go to the codec as they are, in their
// blue, green, red order.
bool encode(FILE *file, const WHANDLE *handle, int quality) {
  jpeg_compress_struct codec;
  ErrorManager errors;
  codec.err = errorManager(errors);
  if (setjmp(errors.failed)) return false;
  jpeg_create_compress(&codec);
  jpeg_stdio_dest(&codec, file);
  const int height = handle->bm->bmHeight;
  codec.image_width = static_cast<JDIMENSION>(handle->bm->bmWidth);
  codec.image_height = static_cast<JDIMENSION>(height);
  codec.input_components = 3;
  codec.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&codec);
  jpeg_set_quality(&codec, quality, TRUE);
  jpeg_start_compress(&codec, TRUE);
  const size_t stride = static_cast<size_t>(handle->bm->bmWidthBytes + handle->rowPad);
  const size_t rowBytes = 3 * static_cast<size_t>(handle->bm->bmWidth);
  // Stored rows are bottom-up: each row lies before the previous one in
  // memory, where the processor does not fetch ahead by itself.
  for (int y = height - 1; y >= 0; --y) {
    JSAMPROW row = handle->bits + stride * static_cast<size_t>(y);
    if (y > 0)
      for (size_t at = 0; at < rowBytes; at += 64) __builtin_prefetch(row - stride + at);
    jpeg_write_scanlines(&codec, &row, 1);
  }
  jpeg_finish_compress(&codec);
  jpeg_destroy_compress(&codec);
  return true;
}

}  // namespace

WHANDLE *VRXReadJPG(const char *path) {
  FILE *file = std::fopen(path, "rb");
  // Only JFIF files are taken; an Exif file, or one that cannot be opened, is
  // refused without a word.
  if (file == nullptr) return nullptr;
  if (!hasJfifMarker(file)) {
    std::fclose(file);
    return nullptr;
  }
  WHANDLE *handle = decode(file);
  std::fclose(file);
  if (handle != nullptr) VRXBitmapToDC(handle);
  return handle;
}

INT_PTR VRXWriteJPG(const char *path, WHANDLE *handle, int quality) {
  if (handle == nullptr) return 1;
  const int depth = handle->bm->bmBitsPixel <= 16 ? handle->bm->bmBitsPixel : 0;
  if (depth != 0) VRXAjustPalette24(handle);
  // Only a 24-bit picture is written; the file is not touched otherwise.
  vrx::io::ReplacingStream output(handle->bm->bmBitsPixel == 24 ? path : nullptr);
  FILE *file = output.get();
  if (file == nullptr) {
    VRXWarningex(module, 62, "VRXWriteJPG", "Can't open File", static_cast<int>(GetLastError()));
    VRXAjustPalette(handle, depth);
    return 1;
  }
  const bool written = encode(file, handle, quality) && output.close() == 0;
  const HBITMAP bitmap = VRXAjustPalette(handle, depth);
  return written ? reinterpret_cast<INT_PTR>(bitmap) : 1;
}
