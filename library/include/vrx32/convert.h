/* Pixel-format conversion and the depth adjusters. Raw conversions take an
   unpadded global-memory pixel block, consume it and return the converted
   block; handle conversions return 0, or 1 for a null handle or one not at
   the source depth. 16 bits are 5-5-5 words, 24 bits the bytes B, G, R;
   palettes are R, G, B triplets. */
#ifndef VRX32_CONVERT_H
#define VRX32_CONVERT_H

#include <vrx32/base.h>
#include <vrx32/whandle.h>

VRXAPI BYTE *VRXConvertBitmap24To16(BYTE *block, int width, int height);
VRXAPI BYTE *VRXConvertBitmapABGRTo16(BYTE *block, int width, int height);
VRXAPI BYTE *VRXSwapRB24(BYTE *block, int width, int height);
VRXAPI BYTE *VRXConvertBitmap16To24(BYTE *block, int width, int height);
VRXAPI BYTE *VRXConvertBitmap1To16(BYTE *block, int width, int height);
VRXAPI BYTE *VRXConvertBitmap4To16(BYTE *block, int width, int height, BYTE *palette);
VRXAPI BYTE *VRXConvertBitmap8To16(BYTE *block, int width, int height, BYTE *palette);
/* Overwrites `palette` with the grey ramp. */
VRXAPI BYTE *VRXConvertBitmap24To16GREY(BYTE *block, int width, int height, BYTE *palette);

VRXAPI int VRXEasyConvertBitmap24To16(WHANDLE *handle);
VRXAPI int VRXEasyConvertBitmapABGRTo16(WHANDLE *handle);
VRXAPI int VRXEasySwapRB24(WHANDLE *handle);
/* Leaves the header and hDib as they were. */
VRXAPI int VRXEasyConvertBitmap16To24(WHANDLE *handle);
VRXAPI int VRXEasyConvertBitmap1To16(WHANDLE *handle);
VRXAPI int VRXEasyConvertBitmap4To16(WHANDLE *handle);
VRXAPI int VRXEasyConvertBitmap8To16(WHANDLE *handle);
VRXAPI int VRXEasyConvertBitmap8To24(WHANDLE *handle);
VRXAPI int VRXEasyConvertBitmap24To16GREY(WHANDLE *handle);

/* Brings the handle to `depth` (1, 4, 8, 16 or 24), quantizing where needed;
   the new hDib. */
VRXAPI HBITMAP VRXAjustPalette(WHANDLE *handle, int depth);
/* Brings the handle to 24 bits; the new hDib. */
VRXAPI HBITMAP VRXAjustPalette24(WHANDLE *handle);

#endif
