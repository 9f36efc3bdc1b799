// GIF reader over the decoder library: every image of the file is drawn into
// one logical-screen block, interlaced images in normal row order.
#include <gif_lib.h>
#include <sys/stat.h>
#include <vrx32/convert.h>
#include <vrx32/imagefiles.h>
#include <vrx32/report.h>

#include <cstring>
#include <vector>

#include "../Image/Pixelblock.h"

namespace {

// Source names for reports: `decoderModule` for failures the decoder reports, `module` for the
// reader's own allocation and reopen failures.
constexpr char module[] = "Graphics/Gif";
constexpr char decoderModule[] = "Graphics/Gif/Dgif_lib";

// What the decoder was doing when it failed: its reports differ by step.
enum class Step { open, recordType, imageDesc, line, extension, extensionNext, close };

// One (step, error) pair and the location and text handed unchanged to `VRXWarningex`.
// `reportDecoder` scans the rows in order and uses the first row whose step and error both match.
struct DecoderReport {
  Step step;
  int error;
  const char *function;
  int line;
  const char *text;
};

constexpr char reader[] = "VRXReadGIF";
constexpr char decoder[] = "GIFLIB";

// A pair missing from this table produces no row warning. Only the row step falls back to a
// general message for such pairs.
constexpr DecoderReport reports[] = {
    {Step::open, D_GIF_ERR_OPEN_FAILED, reader, 78, "Error Opening file"},
    {Step::open, D_GIF_ERR_NOT_GIF_FILE, reader, 133, "Not e Gif File error"},
    {Step::open, D_GIF_ERR_NOT_READABLE, reader, 163, "Gif not readable error"},
    {Step::open, D_GIF_ERR_NO_SCRN_DSCR, decoder, 173, "Read failed error"},
    {Step::recordType, D_GIF_ERR_NOT_READABLE, decoder, 211, "Gif not readable "},
    {Step::recordType, D_GIF_ERR_READ_FAILED, decoder, 217, "Read Failed error"},
    {Step::recordType, D_GIF_ERR_WRONG_RECORD, decoder, 234, "Gif wrong record error"},
    {Step::imageDesc, D_GIF_ERR_NOT_READABLE, decoder, 255, "Gif not readable error"},
    {Step::imageDesc, D_GIF_ERR_READ_FAILED, decoder, 265, "Read failed error "},
    {Step::imageDesc, D_GIF_ERR_NO_COLOR_MAP, decoder, 279, "Read Failed error"},
    {Step::line, D_GIF_ERR_NOT_READABLE, decoder, 305, "Gif not readable"},
    {Step::line, D_GIF_ERR_DATA_TOO_BIG, decoder, 314, "Data too big error "},
    {Step::line, D_GIF_ERR_EOF_TOO_SOON, decoder, 619, "EOF too soon error"},
    {Step::line, D_GIF_ERR_IMAGE_DEFECT, decoder, 664, "Image Defect error"},
    {Step::line, D_GIF_ERR_READ_FAILED, decoder, 829, "Read Failed error "},
    {Step::extension, D_GIF_ERR_NOT_READABLE, decoder, 390, "Gif not readable "},
    {Step::extension, D_GIF_ERR_READ_FAILED, decoder, 396, "Read failed error "},
    {Step::extensionNext, D_GIF_ERR_NOT_READABLE, decoder, 417, "Gif not readable error"},
    {Step::extensionNext, D_GIF_ERR_READ_FAILED, decoder, 426, "Read Failed error"},
    {Step::close, D_GIF_ERR_CLOSE_FAILED, decoder, 465, "Gif Close Failed error "},
};

// Returns -1 when `stat` fails, so in `reportDecoder` a file that cannot be examined is treated
// like one shorter than 6 bytes.
long fileSize(const char *path) {
  struct stat info {};
  return stat(path, &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

// The decoder's failure in the library's own words.
void reportDecoder(Step step, int error, const char *path) {
  // A memory failure goes to `VRXErrorex` first. If that call returns, the lookup below still
  // runs, and no table row has this error.
  if (error == D_GIF_ERR_NOT_ENOUGH_MEM)
    VRXErrorex(decoderModule, 103, reader, "Not enought memory", static_cast<int>(GetLastError()));
  // Read here, before `fileSize` calls `stat`, so the reported value is the one the decoder left.
  const int lastError = static_cast<int>(GetLastError());
  // `VRXReadGIF` presets the open error to `D_GIF_ERR_READ_FAILED`, so an open that fails without
  // setting a code also ends up in this branch.
  if (step == Step::open && (error == D_GIF_ERR_READ_FAILED || error == D_GIF_ERR_NO_SCRN_DSCR)) {
    // Opening reads the signature, the screen descriptor and its colour map.
    const long size = fileSize(path);
    // The file size chooses the message: fewer than 6 bytes, then fewer than 13 (6 signature bytes
    // plus the 7-byte screen descriptor), then anything longer. For example, a 10-byte file gets
    // the second message.
    if (size < 6)
      VRXWarningex(decoderModule, 122, reader, "Read Failed", lastError);
    else if (size < 13)
      VRXWarningex(decoderModule, 173, decoder, "Read failed error", lastError);
    else
      VRXWarningex(decoderModule, 187, decoder, "Read Failed error 2", lastError);
    return;
  }
  // The first matching row wins; its line number and text are passed on as they stand.
  for (const DecoderReport &report : reports)
    if (report.step == step && report.error == error) {
      VRXWarningex(decoderModule, report.line, report.function, report.text, lastError);
      return;
    }
  // The general message is used only for row reads; an unmatched error at any other step is
  // reported only if it was the memory failure above.
  if (step == Step::line) VRXWarningex(decoderModule, 525, decoder, "Read Failed ", lastError);
}

// The path is null because file size is consulted only for open failures.
void closeDecoder(GifFileType *gif) {
  int error = 0;
  if (DGifCloseFile(gif, &error) == GIF_ERROR) reportDecoder(Step::close, error, nullptr);
}

// Skips an extension and its sub-blocks.
bool skipExtension(GifFileType *gif) {
  int code = 0;
  GifByteType *data = nullptr;
  // `data` is null when the extension has no sub-blocks. Each `DGifGetExtensionNext` call either
  // points it at the next sub-block or sets it to null at the terminator.
  if (DGifGetExtension(gif, &code, &data) == GIF_ERROR) {
    reportDecoder(Step::extension, gif->Error, nullptr);
    return false;
  }
  while (data != nullptr)
    if (DGifGetExtensionNext(gif, &data) == GIF_ERROR) {
      reportDecoder(Step::extensionNext, gif->Error, nullptr);
      return false;
    }
  return true;
}

// Decodes the image just described into the screen block from its top-left
// corner; what lies outside the screen is decoded and dropped.
bool readImage(GifFileType *gif, BYTE *block, int screenWidth, int screenHeight) {
  // The size comes from the image descriptor, not the screen. The image's left and top offsets are
  // never read, so every image lands at the screen's corner.
  const int width = gif->Image.Width;
  const int height = gif->Image.Height;
  // The vector has at least one element, so `line.data()` is valid even for a zero width.
  std::vector<GifPixelType> line(static_cast<size_t>(width > 0 ? width : 1));
  // `kept` is the smaller of the two widths. For example, a 300-wide image on a 200-wide screen
  // copies 200 bytes per row and drops the remaining 100.
  const size_t kept = static_cast<size_t>(width < screenWidth ? width : screenWidth);
  // Each call decodes the next row in stream order and stores it at screen row `y`. The caller
  // supplies `y`, so interlaced rows reach their display position.
  auto readRow = [&](int y) {
    if (DGifGetLine(gif, line.data(), width) == GIF_ERROR) {
      reportDecoder(Step::line, gif->Error, nullptr);
      return false;
    }
    // Rows below the screen are still decoded to keep the stream in step; they are just not
    // stored.
    if (y < screenHeight) std::memcpy(block + static_cast<size_t>(screenWidth) * y, line.data(), kept);
    return true;
  };
  // With no width or no height there are no rows to decode.
  if (width <= 0 || height <= 0) return true;
  if (gif->Image.Interlace) {
    // The four passes visit rows 0, 8, 16, …; then 4, 12, …; then 2, 6, 10, …; then every odd row.
    // For a height of 10 the order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    static const int starts[4] = {0, 4, 2, 1};
    static const int steps[4] = {8, 8, 4, 2};
    // In an interlaced image one failed row ends the image and, through `readRecords`, the whole
    // file.
    for (int pass = 0; pass < 4; ++pass)
      for (int y = starts[pass]; y < height; y += steps[pass])
        if (!readRow(y)) return false;
    return true;
  }
  // A damaged row is left as it is and the next one is tried.
  for (int y = 0; y < height; ++y) readRow(y);
  // A non-interlaced image succeeds even when some of its rows failed.
  return true;
}

// Every index maps to an entry: the colours the file does not give are black.
void loadPalette(const GifFileType *gif) {
  // Zeroing first makes every index the map does not cover black, and the whole palette black when
  // there is no map.
  std::memset(VRXIpalette, 0, sizeof VRXIpalette);
  // `gif->Image` describes the image read last, so a multi-image file takes that image's local
  // map, or the global one when it has none.
  const ColorMapObject *map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
  if (map == nullptr || map->Colors == nullptr) return;
  // At most 256 entries are copied, since block indices are single bytes.
  const int count = map->ColorCount < 256 ? map->ColorCount : 256;
  for (int i = 0; i < count; ++i) {
    VRXIpalette[3 * i] = map->Colors[i].Red;
    VRXIpalette[3 * i + 1] = map->Colors[i].Green;
    VRXIpalette[3 * i + 2] = map->Colors[i].Blue;
  }
}

// Reads every record; the screen block, or null.
BYTE *readRecords(GifFileType *gif) {
  // The block is the logical screen at one palette index per pixel, so every image shares it.
  const int screenWidth = gif->SWidth;
  const int screenHeight = gif->SHeight;
  // The size is checked before anything is allocated.
  if (!vrx::filePictureFits(screenWidth, screenHeight)) return nullptr;
  auto *block =
      static_cast<BYTE *>(GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, static_cast<SIZE_T>(screenWidth) * screenHeight));
  if (block == nullptr)
    VRXErrorex(module, 101, "unpackgif", "Not enough memory in unpakgif", static_cast<int>(GetLastError()));
  GifRecordType type = UNDEFINED_RECORD_TYPE;
  bool ok = true;
  // Images are drawn in file order, so a later image overwrites an earlier one. Record types other
  // than image and extension are passed over.
  while (ok && type != TERMINATE_RECORD_TYPE) {
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) {
      reportDecoder(Step::recordType, gif->Error, nullptr);
      ok = false;
    } else if (type == IMAGE_DESC_RECORD_TYPE) {
      ok = DGifGetImageDesc(gif) != GIF_ERROR;
      if (!ok) reportDecoder(Step::imageDesc, gif->Error, nullptr);
      // Rows are read only after the descriptor has loaded successfully.
      ok = ok && readImage(gif, block, screenWidth, screenHeight);
    } else if (type == EXTENSION_RECORD_TYPE) {
      ok = skipExtension(gif);
    }
  }
  // Any failure discards the partial picture.
  if (!ok) {
    GlobalFree(block);
    return nullptr;
  }
  // The palette is loaded only after the last record, so it reflects the last image described.
  loadPalette(gif);
  return block;
}

}  // namespace

// The file is opened twice: once to check that its first record can be read, then again to decode
// from the start.
WHANDLE *VRXReadGIF(const char *path) {
  // A short screen descriptor or colour map fails the open without an error
  // code.
  int error = D_GIF_ERR_READ_FAILED;
  // `error` is left untouched when the open fails without a code, so the preset value reaches
  // `reportDecoder`.
  GifFileType *gif = DGifOpenFileName(path, &error);
  if (gif == nullptr) {
    reportDecoder(Step::open, error, path);
    return nullptr;
  }
  GifRecordType type;
  // A file whose first record cannot be read is refused before any screen block is allocated.
  const bool readable = DGifGetRecordType(gif, &type) != GIF_ERROR;
  if (!readable) reportDecoder(Step::recordType, gif->Error, nullptr);
  // The probe handle is closed on both paths before the file is reopened.
  closeDecoder(gif);
  if (!readable) return nullptr;
  // The error is preset again for the same reason as before the first open.
  error = D_GIF_ERR_READ_FAILED;
  gif = DGifOpenFileName(path, &error);
  if (gif == nullptr) {
    reportDecoder(Step::open, error, path);
    // A failed second open gets this general warning in addition to the decoder's own.
    VRXWarningex(module, 84, reader, "Error opening GIF file", static_cast<int>(GetLastError()));
    return nullptr;
  }
  // The screen size is taken before `readRecords` so the same values size the conversion and the
  // handle.
  const int width = gif->SWidth;
  const int height = gif->SHeight;
  BYTE *block = readRecords(gif);
  closeDecoder(gif);
  if (block == nullptr) return nullptr;
  // `VRXIpalette` is shared state filled by `readRecords`, so this conversion must follow it.
  block = VRXConvertBitmap8To16(block, width, height, VRXIpalette);
  if (block == nullptr) return nullptr;
  WHANDLE *handle = VRXNewWhandle(width, height, 16, block);
  // The handle is attached to a device context only when it exists.
  if (handle != nullptr) VRXBitmapToDC(handle);
  return handle;
}
