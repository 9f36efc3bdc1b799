/* Bitmap handles and their blits onto windows. A handle owns one pixel
   buffer laid out as a device-independent bitmap (rows bottom-up, each padded
   to 4 bytes when the handle is made), its BITMAP record, its header and a
   256-entry palette. All handles hang in one list headed by VRXfirstinit. */
#ifndef VRX32_WHANDLE_H
#define VRX32_WHANDLE_H

#include <vrx32/base.h>

#include <ddraw.h>
#include <vfw.h>

typedef struct tagWHANDLE {
  BITMAP *bm;                  /* planes field holds bytes per pixel; bmBits == bits */
  HBITMAP hBitmap;             /* device bitmap that VRXBltCopyOpaque draws from */
  BYTE *bits;                  /* the pixel buffer, a fixed global-memory block */
  BITMAPINFOHEADER *bmih;      /* header of every DIB drawing call, followed by 256 colours */
  HBITMAP hDib;                /* device bitmap made from the header */
  HDRAWDIB hDrawDib;           /* open only inside VRXBltFitWindowAuto */
  int rowPad;                  /* 0..3 bytes that bring a stored row to 4-byte multiples */
  LPDIRECTDRAWSURFACE surface; /* system-memory surface over the pixels, when VRXlpDD exists */
  struct tagWHANDLE *next;
  struct tagWHANDLE *prev;
  BYTE palette[768]; /* 256 entries of R, G, B */
  HPALETTE hPalette; /* made by VRXBltFitWindow on an 8-bit screen */
} WHANDLE;

/* The sentinel head of the handle list; it holds no picture. */
VRXVAR WHANDLE VRXfirstinit;
/* Start of the list walk: &VRXfirstinit. */
VRXVAR WHANDLE *VRXfirst;
/* The current image palette (256 R, G, B): readers and the Wu quantizer fill
   it, a new 8-bit handle starts with a copy. */
VRXVAR BYTE VRXIpalette[768];
/* The DirectDraw object that the application creates; without it handles
   are made without a surface. */
VRXVAR LPDIRECTDRAW VRXlpDD;

/* A new handle of width x height at `depth` bits. `initial`, when given, is a
   global-memory block of `height` unpadded rows, top row first; it passes to
   the handle and is released. Null for a size that is not positive or does
   not fit 32 bits. */
VRXAPI WHANDLE *VRXNewWhandle(int width, int height, int depth, BYTE *initial);
/* Same stored pixels, same orientation. */
VRXAPI WHANDLE *VRXDupWhandle(WHANDLE *source);
/* The same picture built from the source's rows; the source stays valid. */
VRXAPI WHANDLE *VRXCpyWhandle(WHANDLE *source);
/* The tail of the list (the sentinel when no handle exists). */
VRXAPI WHANDLE *VRXFindLastWhandle(void);
/* 0, or 1 for a null handle. */
VRXAPI int VRXDeleteWhandle(WHANDLE *handle);

VRXAPI BITMAPINFOHEADER *VRXGetBitmapHandle(WHANDLE *handle);
VRXAPI HBITMAP VRXGetHBitmapHandle(WHANDLE *handle);
VRXAPI BYTE *VRXGetBitmapAdress(WHANDLE *handle);
VRXAPI int VRXGetBitmapColorBits(WHANDLE *handle);
/* Refreshes the header from the BITMAP record and makes a new hDib. */
VRXAPI HBITMAP VRXInitDIB(WHANDLE *handle);
/* Brings the handle to the screen depth: VRXAjustPalette's result. */
VRXAPI HBITMAP VRXBitmapToDC(WHANDLE *handle);

/* Blits stretched over the client area; nothing for a null handle. */
VRXAPI void VRXBltFitWindow(HWND window, WHANDLE *handle);
VRXAPI void VRXBltFitWindowFast(HWND window, WHANDLE *handle);
VRXAPI void VRXBltFitWindowAuto(HWND window, WHANDLE *handle);
VRXAPI void VRXBltCopyOpaque(HWND window, WHANDLE *handle, int sourceX, int sourceY, int x, int y, int width,
                             int height);
/* Both paint the rectangle black; the result of releasing the window's context. */
VRXAPI int VRXBltClrBlack(HWND window, int x, int y, int width, int height);
VRXAPI int VRXBltClrWhite(HWND window, int x, int y, int width, int height);

#endif
