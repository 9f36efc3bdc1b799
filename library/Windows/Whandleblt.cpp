// Blits of bitmap handles onto windows through the GDI and DrawDib.
#include <vrx32/convert.h>
#include <vrx32/system.h>
#include <vrx32/whandle.h>

#include <vector>

#include "../Image/Whandlerecord.h"

namespace {

// The colour table is synced first; the header pointer is then read as a BITMAPINFO, so the table
// must follow the header in the same block.
const BITMAPINFO *drawingInfo(WHANDLE *handle) {
  vrx::syncColourTable(handle);
  return reinterpret_cast<const BITMAPINFO *>(handle->bmih);
}

void stretchOnto(HDC dc, const RECT &client, WHANDLE *handle) {
  // The client rectangle's right and bottom serve as width and height, which holds because
  // GetClientRect returns a rectangle at 0, 0.
  StretchDIBits(dc, client.left, client.top, client.right, client.bottom, 0, 0, handle->bm->bmWidth,
                handle->bm->bmHeight, handle->bits, drawingInfo(handle), DIB_RGB_COLORS, SRCCOPY);
}

void realizeHandlePalette(WHANDLE *handle) {
  // LOGPALETTE already contains one entry, so 255 more make room for 256.
  std::vector<BYTE> storage(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
  auto *logical = reinterpret_cast<LOGPALETTE *>(storage.data());
  logical->palVersion = 0x300;
  logical->palNumEntries = 256;
  for (int i = 0; i < 256; ++i)
    logical->palPalEntry[i] =
        PALETTEENTRY{handle->palette[3 * i], handle->palette[3 * i + 1], handle->palette[3 * i + 2], 0};
  if (handle->hPalette != nullptr) DeleteObject(handle->hPalette);
  handle->hPalette = CreatePalette(logical);
  // Selects into VRXhDC, so the caller must have set it first, as VRXBltFitWindow does.
  SelectPalette(VRXhDC, handle->hPalette, FALSE);
  RealizePalette(VRXhDC);
}

int fillBlack(HWND window, int x, int y, int width, int height) {
  VRXhDC = GetDC(window);
  BitBlt(VRXhDC, x, y, width, height, nullptr, 0, 0, BLACKNESS);
  return ReleaseDC(window, VRXhDC);
}

}  // namespace

void VRXBltFitWindow(HWND window, WHANDLE *handle) {
  if (handle == nullptr) return;
  VRXhDC = GetDC(window);
  // The memory context only holds hDib; the stretch reads directly from handle->bits.
  VRXhMemDC = CreateCompatibleDC(VRXhDC);
  SetStretchBltMode(VRXhDC, COLORONCOLOR);
  if (VRXInfos.bits_per_pixel == 8) realizeHandlePalette(handle);
  RECT client{};
  GetClientRect(window, &client);
  SelectObject(VRXhMemDC, handle->hDib);
  stretchOnto(VRXhDC, client, handle);
  DeleteDC(VRXhMemDC);
  ReleaseDC(window, VRXhDC);
}

void VRXBltFitWindowFast(HWND window, WHANDLE *handle) {
  if (handle == nullptr) return;
  // Refreshes the conversion for the screen depth before painting.
  VRXBitmapToDC(handle);
  PAINTSTRUCT paint{};
  // BeginPaint belongs in WM_PAINT handling, and its context is clipped to the update region.
  HDC dc = BeginPaint(window, &paint);
  SetStretchBltMode(dc, COLORONCOLOR);
  RECT client{};
  GetClientRect(window, &client);
  stretchOnto(dc, client, handle);
  EndPaint(window, &paint);
}

void VRXBltFitWindowAuto(HWND window, WHANDLE *handle) {
  if (handle == nullptr) return;
  VRXBitmapToDC(handle);
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  SetStretchBltMode(dc, COLORONCOLOR);
  RECT client{};
  GetClientRect(window, &client);
  if (handle->hDrawDib == nullptr) {
    handle->hDrawDib = DrawDibOpen();
    DrawDibDraw(handle->hDrawDib, dc, client.left, client.top, client.right, client.bottom,
                const_cast<BITMAPINFOHEADER *>(&drawingInfo(handle)->bmiHeader), handle->bits, 0, 0,
                handle->bm->bmWidth, handle->bm->bmHeight, DDF_UPDATE);
  } else {
    DrawDibDraw(handle->hDrawDib, dc, 0, 0, 0, 0, nullptr, nullptr, 0, 0, 0, 0, DDF_UPDATE);
  }
  // The context is closed and cleared on every call, so VRXDeleteWhandle later finds nothing to
  // close.
  DrawDibClose(handle->hDrawDib);
  handle->hDrawDib = nullptr;
  EndPaint(window, &paint);
}

void VRXBltCopyOpaque(HWND window, WHANDLE *handle, int sourceX, int sourceY, int x, int y, int width, int height) {
  if (handle == nullptr) return;
  // Converts to 16 bits first, then copies a width by height block from sourceX, sourceY through
  // hBitmap.
  VRXAjustPalette(handle, 16);
  VRXhDC = GetDC(window);
  VRXhMemDC = CreateCompatibleDC(VRXhDC);
  SelectObject(VRXhMemDC, handle->hBitmap);
  BitBlt(VRXhDC, x, y, width, height, VRXhMemDC, sourceX, sourceY, SRCCOPY);
  DeleteDC(VRXhMemDC);
  ReleaseDC(window, VRXhDC);
}

// BLACKNESS ignores the source, so the null source context is allowed.
int VRXBltClrBlack(HWND window, int x, int y, int width, int height) { return fillBlack(window, x, y, width, height); }

// Paints black as well: callers rely on this long-standing behaviour.
int VRXBltClrWhite(HWND window, int x, int y, int width, int height) { return fillBlack(window, x, y, width, height); }
