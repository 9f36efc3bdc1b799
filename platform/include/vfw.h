/* Video for Windows: the DrawDib functions, which draw DIBs through the GDI. */
#ifndef WINLAYER_VFW_H
#define WINLAYER_VFW_H

#include <windows.h>

#define VFWAPI WINAPI
typedef HANDLE HDRAWDIB;

#define DDF_UPDATE 0x0002
#define DDF_SAME_HDC 0x0004
#define DDF_SAME_DRAW 0x0008
#define DDF_DONTDRAW 0x0010
#define DDF_ANIMATE 0x0020
#define DDF_BUFFER 0x0040
#define DDF_JUSTDRAWIT 0x0080
#define DDF_FULLSCREEN 0x0100
#define DDF_BACKGROUNDPAL 0x0200
#define DDF_NOTKEYFRAME 0x0400
#define DDF_HURRYUP 0x0800
#define DDF_HALFTONE 0x1000

WINLAYER_EXTERN_C WINLAYER_EXPORT HDRAWDIB VFWAPI DrawDibOpen(void);
WINLAYER_EXTERN_C WINLAYER_EXPORT BOOL VFWAPI DrawDibClose(HDRAWDIB drawDib);
/* Draws `bits` described by `header` (-1 for a width or height means the
   image's); with DDF_UPDATE and no header it draws the last picture again. */
WINLAYER_EXTERN_C WINLAYER_EXPORT BOOL VFWAPI DrawDibDraw(HDRAWDIB drawDib, HDC dc, int x, int y, int width, int height,
                                                          LPBITMAPINFOHEADER header, LPVOID bits, int sourceX,
                                                          int sourceY, int sourceWidth, int sourceHeight, UINT flags);

#endif
