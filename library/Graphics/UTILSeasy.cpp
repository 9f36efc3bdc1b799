// Handle conversions: a raw conversion applied to a handle's pixels, then the
// BITMAP record, the header and the device bitmap brought up to date.
#include <vrx32/convert.h>
#include <vrx32/report.h>

#include "../Image/Whandlerecord.h"

namespace {

constexpr char module[] = "Graphics/UTILS";
constexpr char performing[] = "Performing conversion";

// Reports under the same module and message as the raw conversions, passing on the current system
// error code.
void announce(const char *name, int line) {
  VRXWarningex(module, line, name, performing, static_cast<int>(GetLastError()));
}

// A null handle fails this test, so every Easy conversion returns 1 for it; some announce before
// the test, others only after it passes.
bool atDepth(const WHANDLE *handle, int depth) { return handle != nullptr && handle->bm->bmBitsPixel == depth; }

using Raw = BYTE *(*)(BYTE *, int, int);
using RawWithPalette = BYTE *(*)(BYTE *, int, int, BYTE *);

// The raw conversions take back-to-back pixels, so padded rows are closed
// up first; the result is unpadded.
bool apply(WHANDLE *handle, Raw raw, int depth) {
  vrx::unpadRows(handle);
  BYTE *converted = raw(handle->bits, handle->bm->bmWidth, handle->bm->bmHeight);
  // A raw conversion returns null on a bad size or a failed allocation; the handle is then not
  // re-described and no refresh follows.
  if (converted == nullptr) return false;
  // The returned block replaces the one handed in, which the raw conversion consumed; the in-place
  // packings may return the same block.
  vrx::describePixels(handle, converted, depth);
  return true;
}

bool apply(WHANDLE *handle, RawWithPalette raw, int depth) {
  vrx::unpadRows(handle);
  // The handle's palette goes with the pixels: the 4- and 8-bit conversions read it, and the grey
  // one overwrites its 256 entries with a ramp.
  BYTE *converted = raw(handle->bits, handle->bm->bmWidth, handle->bm->bmHeight, handle->palette);
  if (converted == nullptr) return false;
  vrx::describePixels(handle, converted, depth);
  return true;
}

template <typename Conversion>
int convertAndRefresh(WHANDLE *handle, Conversion raw, int depth) {
  // Returns 0 on success and 1 on failure, the convention of every Easy conversion; the refresh
  // runs only after a successful conversion.
  if (!apply(handle, raw, depth)) return 1;
  VRXInitDIB(handle);
  return 0;
}

}  // namespace

int VRXEasyConvertBitmap24To16(WHANDLE *handle) {
  announce("VRXEasyConvertBitmap24To16", 460);
  if (!atDepth(handle, 24)) return 1;
  return convertAndRefresh(handle, VRXConvertBitmap24To16, 16);
}

int VRXEasyConvertBitmapABGRTo16(WHANDLE *handle) {
  announce("VRXEasyConvertBitmapABGRTo16", 494);
  if (!atDepth(handle, 24)) return 1;
  return convertAndRefresh(handle, VRXConvertBitmapABGRTo16, 16);
}

int VRXEasySwapRB24(WHANDLE *handle) {
  if (!atDepth(handle, 24)) return 1;
  announce("VRXEasySwapRB24", 529);
  return convertAndRefresh(handle, VRXSwapRB24, 24);
}

// Leaves the header and hDib describing 16 bits until the next refresh.
int VRXEasyConvertBitmap16To24(WHANDLE *handle) {
  if (!atDepth(handle, 16)) return 1;
  announce("VRXEasyConvertBitmap16To24", 559);
  return apply(handle, VRXConvertBitmap16To24, 24) ? 0 : 1;
}

int VRXEasyConvertBitmap1To16(WHANDLE *handle) {
  if (!atDepth(handle, 1)) return 1;
  announce("VRXEasyConvertBitmap1To16", 593);
  return convertAndRefresh(handle, VRXConvertBitmap1To16, 16);
}

int VRXEasyConvertBitmap4To16(WHANDLE *handle) {
  if (!atDepth(handle, 4)) return 1;
  announce("VRXEasyConvertBitmap4To16", 624);
  return convertAndRefresh(handle, VRXConvertBitmap4To16, 16);
}

int VRXEasyConvertBitmap8To16(WHANDLE *handle) {
  if (!atDepth(handle, 8)) return 1;
  announce("VRXEasyConvertBitmap8To16", 658);
  return convertAndRefresh(handle, VRXConvertBitmap8To16, 16);
}

int VRXEasyConvertBitmap8To24(WHANDLE *handle) {
  announce("VRXEasyConvertBitmap8To24", 688);
  if (!atDepth(handle, 8)) return 1;
  // Each step refreshes on its own: a failed first step leaves the handle at 8 bits, a failed
  // second step leaves it refreshed at 16.
  if (convertAndRefresh(handle, VRXConvertBitmap8To16, 16) != 0) return 1;
  return convertAndRefresh(handle, VRXConvertBitmap16To24, 24);
}

int VRXEasyConvertBitmap24To16GREY(WHANDLE *handle) {
  if (!atDepth(handle, 24)) return 1;
  announce("VRXEasyConvertBitmap24To16GREY", 721);
  return convertAndRefresh(handle, VRXConvertBitmap24To16GREY, 16);
}
