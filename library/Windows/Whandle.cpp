// Bitmap handles: creation, copies, deletion and the list they hang in.
#include <vrx32/convert.h>
#include <vrx32/report.h>
#include <vrx32/system.h>
#include <vrx32/whandle.h>

#include <cstring>

#include "../Image/Pixelblock.h"
#include "../Image/Whandlerecord.h"

namespace {

constexpr char module[] = "Windows/Whandle";
constexpr int lineBadSize = 127;
constexpr int lineNoRecord = 130;
constexpr int lineLowDepth = 145;
constexpr int lineNoHeader = 159;
constexpr int lineNoBitmap = 179;
constexpr int lineNoPixels = 208;
constexpr int lineNoSurfaceDescription = 234;
constexpr int lineNoSurface = 252;
constexpr int lineDuplicateNull = 291;
constexpr int lineCopyNull = 322;
constexpr int lineDeleteNull = 394;
constexpr char outOfMemory[] = "Not enought memory in NewWHANDLE";

int lastError() { return static_cast<int>(GetLastError()); }

// 16 bits gives 2 bytes, 24 gives 3, and every other depth gives 1; the result is stored as the
// bitmap's plane count.
int bytesPerPixel(int depth) { return depth == 16 ? 2 : depth == 24 ? 3 : 1; }

// VRXfirst points at a static head record, so the list is never empty and the tail is never null.
void linkAtTail(WHANDLE *handle) {
  WHANDLE *tail = VRXFindLastWhandle();
  handle->next = nullptr;
  handle->prev = tail;
  tail->next = handle;
}

// Wraps the handle's existing pixel buffer in an offscreen system-memory surface of the bitmap's
// width and height.
void createSurface(WHANDLE *handle) {
  if (VRXlpDD == nullptr) return;  // the application made no DirectDraw object: no surface
  auto *description = static_cast<DDSURFACEDESC *>(LocalAlloc(LPTR, sizeof(DDSURFACEDESC)));
  if (description == nullptr)
    VRXErrorex(module, lineNoSurfaceDescription, "VRXNewWhandle", "Not enought memory in NewWHANDLE 2", lastError());
  description->dwSize = sizeof(DDSURFACEDESC);
  description->dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  description->dwHeight = static_cast<DWORD>(handle->bm->bmHeight);
  description->dwWidth = static_cast<DWORD>(handle->bm->bmWidth);
  description->ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  description->lpSurface = handle->bits;
  const HRESULT result = VRXlpDD->CreateSurface(description, &handle->surface, nullptr);
  // The description is freed right after CreateSurface, whatever the result.
  LocalFree(description);
  if (FAILED(result)) VRXErrorex(module, lineNoSurface, "VRInitDD", "Can't create Screen Buffer", lastError());
}

}  // namespace

// The head record of the handle list; every new handle is linked somewhere after it.
WHANDLE VRXfirstinit;
WHANDLE *VRXfirst = &VRXfirstinit;
BYTE VRXIpalette[768];
LPDIRECTDRAW VRXlpDD;

namespace {

enum class Pixels { zeroed, givenRows, leftToCaller };

// `initial` is consumed when the rows are given.
WHANDLE *newWhandle(int width, int height, int depth, BYTE *initial, Pixels pixels) {
  VRXQueryInfos(&VRXInfos);
  // Sizes are checked at 4 bytes per pixel, the deepest depth, so a size that passes here also
  // fits every smaller depth; a negative result rejects it.
  const int64_t storedRowLimit = vrx::checkedPixelBytes(width, height, 4);  // the widest row, padded
  // Accepts any depth from 1 to 32.
  if (depth <= 0 || depth > 32 || storedRowLimit < 0) {
    VRXWarningex(module, lineBadSize, "VRXNewWhandle", "Bad bitmap size", lastError());
    return nullptr;
  }
  auto *handle = static_cast<WHANDLE *>(LocalAlloc(LPTR, sizeof(WHANDLE)));
  if (handle == nullptr) VRXErrorex(module, lineNoRecord, "VRXNewWhandle", "Not enought memory", lastError());
  linkAtTail(handle);

  // Only zero-filled or caller-filled handles below 16 bits get this warning.
  if (pixels != Pixels::givenRows && depth < 16)
    VRXWarningex(module, lineLowDepth, "VRXNewWhandle", " Lumivox is running in 16bits color or more only !",
                 lastError());

  // For example, width 10 at depth 24 gives 30 bytes; rowPad is (4 - 30 % 4) % 4 = 2, so each
  // stored row is 32 bytes.
  const int rowBytes = width * depth / 8;
  handle->bmih = static_cast<BITMAPINFOHEADER *>(LocalAlloc(LPTR, vrx::whandleHeaderBytes));
  if (handle->bmih == nullptr) VRXErrorex(module, lineNoHeader, "VRXNewWhandle", outOfMemory, lastError());
  BITMAPINFOHEADER &header = *handle->bmih;
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(depth);
  header.biCompression = BI_RGB;
  // The image size leaves out the row padding: 10 by 5 pixels at 24 bits gives 150, while the
  // stored buffer holds 160 bytes.
  header.biSizeImage = static_cast<DWORD>(int64_t(depth) * height * width / 8);
  header.biXPelsPerMeter = 2834;
  header.biYPelsPerMeter = 2834;

  handle->bm = static_cast<BITMAP *>(LocalAlloc(LPTR, sizeof(BITMAP)));
  if (handle->bm == nullptr) VRXErrorex(module, lineNoBitmap, "VRXNewWhandle", outOfMemory, lastError());
  handle->bm->bmWidth = width;
  handle->bm->bmHeight = height;
  handle->bm->bmWidthBytes = rowBytes;
  handle->bm->bmPlanes = static_cast<WORD>(bytesPerPixel(depth));
  handle->bm->bmBitsPixel = static_cast<WORD>(depth);

  // Only 8-bit handles take a copy of the shared VRXIpalette.
  if (depth == 8) std::memcpy(handle->palette, VRXIpalette, sizeof handle->palette);
  handle->rowPad = (4 - rowBytes % 4) % 4;

  const int storedRow = rowBytes + handle->rowPad;
  // The buffer is zero-filled only for Pixels::zeroed; in the other cases the row copy and the
  // padding fill below write it.
  BYTE *stored = vrx::allocatePixels(int64_t(storedRow) * height, pixels == Pixels::zeroed);
  if (stored == nullptr) VRXErrorex(module, lineNoPixels, "VRXNewWhandle", outOfMemory, lastError());
  // The caller's rows come top first; a DIB stores the bottom row first.
  if (pixels == Pixels::givenRows)
    for (int i = 1; i <= height; ++i)
      std::memcpy(stored + size_t(storedRow) * (i - 1), initial + size_t(rowBytes) * (height - i), rowBytes);
  // Only the pixels are left to be written: padding reads as zero everywhere.
  if (pixels != Pixels::zeroed && handle->rowPad != 0)
    for (int row = 0; row < height; ++row) std::memset(stored + size_t(storedRow) * row + rowBytes, 0, handle->rowPad);
  handle->bits = stored;
  handle->bm->bmBits = stored;
  createSurface(handle);
  // The caller's rows are released here, after the copy, so the caller must not touch them
  // afterwards.
  vrx::releasePixels(initial);
  return handle;
}

}  // namespace

WHANDLE *VRXNewWhandle(int width, int height, int depth, BYTE *initial) {
  // A null initial gives a zero-filled picture; otherwise the rows are copied and initial is taken
  // over.
  return newWhandle(width, height, depth, initial, initial != nullptr ? Pixels::givenRows : Pixels::zeroed);
}

// Only the row padding is written; the caller must fill every pixel row.
WHANDLE *vrx::newWhandleToFill(int width, int height, int depth) {
  return newWhandle(width, height, depth, nullptr, Pixels::leftToCaller);
}

WHANDLE *VRXDupWhandle(WHANDLE *source) {
  if (source == nullptr) {
    VRXWarningex(module, lineDuplicateNull, "VRXDupWhandle", "Be carefull ! You tryied to duplicate a NULL handle",
                 lastError());
    return nullptr;
  }
  // The copy starts zero-filled at the source's size and depth, and then receives the source's
  // stored rows.
  WHANDLE *copy = VRXNewWhandle(source->bm->bmWidth, source->bm->bmHeight, source->bm->bmBitsPixel, nullptr);
  // Row by row: the header's image size leaves out the padding, so copying
  // only that many bytes would cut the last rows short.
  if (copy != nullptr) vrx::copyStoredRows(source, copy);
  return copy;
}

WHANDLE *VRXCpyWhandle(WHANDLE *source) {
  if (source == nullptr) {
    VRXWarningex(module, lineCopyNull, "VRXCpyWhandle", "Be carefull ! You tryied to copy a NULL handle", lastError());
    return nullptr;
  }
  // The new handle consumes its initial rows: hand it the source's picture
  // as unpadded top-first rows, so the source keeps its own buffer and the
  // copy comes out the right way up.
  const BITMAP &bm = *source->bm;
  BYTE *rows = vrx::topDownRows(source);
  // Returns null without a warning when the rows cannot be produced.
  if (rows == nullptr) return nullptr;
  return VRXNewWhandle(bm.bmWidth, bm.bmHeight, bm.bmBitsPixel, rows);
}

WHANDLE *VRXFindLastWhandle(void) {
  // Walks from the head record each time, so linking a new handle costs one step per handle
  // already in the list.
  WHANDLE *record = VRXfirst;
  while (record->next != nullptr) record = record->next;
  return record;
}

int VRXDeleteWhandle(WHANDLE *handle) {
  if (handle == nullptr) {
    VRXWarningex(module, lineDeleteNull, "VRXDeleteWhandle", "Bad handle", lastError());
    return 1;
  }
  // Unlinks the handle from both neighbours before its resources are freed.
  if (handle->next != nullptr) handle->next->prev = handle->prev;
  if (handle->prev != nullptr) handle->prev->next = handle->next;
  if (handle->hDrawDib != nullptr) DrawDibClose(handle->hDrawDib);
  if (handle->surface != nullptr) handle->surface->Release();
  if (handle->hDib != nullptr) DeleteObject(handle->hDib);
  if (handle->hPalette != nullptr) DeleteObject(handle->hPalette);
  vrx::releasePixels(handle->bits);
  LocalFree(handle->bm);
  LocalFree(handle->bmih);
  LocalFree(handle);
  return 0;
}

// Needs a non-null handle, unlike the three getters after it, which return null or 0 for a null
// handle.
BITMAPINFOHEADER *VRXGetBitmapHandle(WHANDLE *handle) { return handle->bmih; }
HBITMAP VRXGetHBitmapHandle(WHANDLE *handle) { return handle ? handle->hBitmap : nullptr; }
BYTE *VRXGetBitmapAdress(WHANDLE *handle) { return handle ? handle->bits : nullptr; }
int VRXGetBitmapColorBits(WHANDLE *handle) { return handle ? handle->bm->bmBitsPixel : 0; }

// Rewrites the header from the BITMAP record and makes a screen-compatible bitmap without initial
// bits, which replaces any earlier hDib.
HBITMAP VRXInitDIB(WHANDLE *handle) {
  BITMAPINFOHEADER &header = *handle->bmih;
  const BITMAP &bm = *handle->bm;
  header.biWidth = bm.bmWidth;
  header.biHeight = bm.bmHeight;
  header.biPlanes = 1;
  header.biBitCount = bm.bmBitsPixel;
  header.biSizeImage = static_cast<DWORD>(int64_t(bm.bmBitsPixel) * bm.bmWidth * bm.bmHeight / 8);
  HDC screen = GetDC(nullptr);
  HBITMAP made = CreateDIBitmap(screen, &header, 0, nullptr, nullptr, 0);
  ReleaseDC(nullptr, screen);
  // The old bitmap is deleted only after the new one exists.
  if (handle->hDib != nullptr) DeleteObject(handle->hDib);
  handle->hDib = made;
  return made;
}

// Converts the handle for the screen's current depth.
HBITMAP VRXBitmapToDC(WHANDLE *handle) { return VRXAjustPalette(handle, VRXInfos.bits_per_pixel); }
