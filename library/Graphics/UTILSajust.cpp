// Depth adjusters: chains of handle conversions and quantization that bring
// a handle to a target depth.
#include <vrx32/convert.h>
#include <vrx32/quant.h>

namespace {

// VRXAjustPalette reads this once, before any conversion changes the handle, and picks its branch
// from that value.
int depthOf(const WHANDLE *handle) { return handle->bm->bmBitsPixel; }

// 1, 4 and 8 bits reach 16 through their palette conversion.
void paletteTo16(WHANDLE *handle) {
  // Depths other than 1, 4 and 8, 16 and 24 included, pass through unchanged, so callers may use
  // this on a handle of any depth.
  switch (depthOf(handle)) {
    case 1: VRXEasyConvertBitmap1To16(handle); break;
    case 4: VRXEasyConvertBitmap4To16(handle); break;
    case 8: VRXEasyConvertBitmap8To16(handle); break;
    default: break;
  }
}

// Through 24 bits and a dithered median cut to 256 colours.
void quantizeTo8(WHANDLE *handle) {
  paletteTo16(handle);
  VRXEasyConvertBitmap16To24(handle);
  // The 16-to-24 step leaves the header and hDib at 16 bits, so they are refreshed before
  // quantizing.
  VRXInitDIB(handle);
  VRXQuantize(handle, 256, 3);
}

}  // namespace

HBITMAP VRXAjustPalette(WHANDLE *handle, int depth) {
  if (handle == nullptr) return nullptr;
  const int current = depthOf(handle);
  const bool fromPalette = current == 1 || current == 4 || current == 8;
  // A target of 8 from 1, 4, 8 or 16 bits goes the long way, e.g. 4 bits becomes 16, then 24, then
  // 256 colours; 24 bits goes straight to the quantizer below.
  if (depth == 8 && current != 24 && (fromPalette || current == 16)) {
    quantizeTo8(handle);
  } else if (fromPalette && (depth == 16 || depth == 24)) {
    paletteTo16(handle);
    if (depth == 24) VRXEasyConvertBitmap16To24(handle);
  } else if (current == 16 || current == 24) {
    switch (depth) {
      case 1: VRXQuantize(handle, 2, 3); break;
      case 4: VRXQuantize(handle, 16, 3); break;
      case 8: VRXQuantize(handle, 256, 3); break;
      case 16:
        if (current == 24) VRXEasyConvertBitmap24To16(handle);
        break;
      case 24:
        if (current == 16) VRXEasyConvertBitmap16To24(handle);
        break;
      default: break;
    }
  }
  // Every path, including none matching, ends with a refresh, which also brings a last 16-to-24
  // step up to date.
  return VRXInitDIB(handle);
}

// From 1, 4, 8 or 16 bits this ends at 24; a 24-bit handle is left as it is, since both
// conversions skip it.
HBITMAP VRXAjustPalette24(WHANDLE *handle) {
  if (handle == nullptr) return nullptr;
  paletteTo16(handle);
  VRXEasyConvertBitmap16To24(handle);
  return VRXInitDIB(handle);
}
