/* gdi32: device contexts, bitmaps, palettes, fonts and text, printing. The
   pure drawing calls that live in user32 on the real platform (FillRect,
   FrameRect, DrawEdge, DrawTextA) are declared here too, since the layer's
   GDI implements them. */
#ifndef WINLAYER_WINGDI_H
#define WINLAYER_WINGDI_H

#include <windef.h>

/* Stock objects */
#define WHITE_BRUSH 0
/* Indices for GetStockObject. HOLLOW_BRUSH is only another name for NULL_BRUSH, so both pass the
   same index. */
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

/* Object types (GetObjectType) */
#define OBJ_PEN 1
/* Values that GetObjectType returns. OBJ_DC and OBJ_MEMDC are separate codes, so a test for any
   device context by type has to compare against both. */
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10

/* All 32 bits are set. RGB always leaves the top byte zero, so no RGB value can equal CLR_INVALID. */
#define CLR_INVALID 0xFFFFFFFF
/* GDI_ERROR is the all-ones error value for integer results. HGDI_ERROR is the handle with every
   bit set, which is distinct from a null handle. */
#define GDI_ERROR 0xFFFFFFFFL
#define HGDI_ERROR ((HANDLE)(LONG_PTR)-1)

/* Device capabilities */
#define DRIVERVERSION 0
/* Indices for GetDeviceCaps. TECHNOLOGY answers with a DT_ value and RASTERCAPS with a mask of RC_
   bits, so test RASTERCAPS bit by bit, as in caps & RC_STRETCHBLT. */
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMFONTS 22
#define NUMCOLORS 24
#define RASTERCAPS 38
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define RC_BITBLT 1
#define RC_BANDING 2
#define RC_SCALING 4
#define RC_BITMAP64 8
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_STRETCHBLT 0x0800
#define RC_STRETCHDIB 0x2000

/* Raster operations */
#define SRCCOPY 0x00CC0020
/* Raster operations for the rop argument of PatBlt, BitBlt, StretchBlt and StretchDIBits. PATCOPY,
   PATINVERT, DSTINVERT, BLACKNESS and WHITENESS involve no source, which suits PatBlt, whose
   signature has no source DC. */
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define SRCERASE 0x00440328
#define NOTSRCCOPY 0x00330008
#define NOTSRCERASE 0x001100A6
#define MERGECOPY 0x00C000CA
#define MERGEPAINT 0x00BB0226
#define PATCOPY 0x00F00021
#define PATPAINT 0x00FB0A09
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

/* Binary raster operations (SetROP2) */
#define R2_BLACK 1
/* Binary raster operations for SetROP2, which combine the pen with the destination; only these
   five are named here. */
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_COPYPEN 13
#define R2_WHITE 16

/* Stretch modes */
#define BLACKONWHITE 1
/* The STRETCH_ names are aliases with the same values, so either spelling can be passed to
   SetStretchBltMode or compared with what GetStretchBltMode returns. */
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

/* Background modes */
#define TRANSPARENT 1
#define OPAQUE 2

/* Text alignment */
#define TA_NOUPDATECP 0
/* An alignment combines one horizontal choice and one vertical choice with the UPDATECP bit.
   TA_CENTER (6) contains the TA_RIGHT bit (2) and TA_BASELINE (24) contains TA_BOTTOM (8), so read
   them by masking: align & TA_CENTER gives 0, 2 or 6, and align & TA_BASELINE gives 0, 8 or 24.
   TA_CENTER | TA_BASELINE is 30. */
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

/* ExtTextOut options */
#define ETO_OPAQUE 0x0002
/* Option bits for ExtTextOutA; both concern its rect argument, which is either filled with the
   background or used to clip the text. */
#define ETO_CLIPPED 0x0004

/* Pens and brushes */
#define PS_SOLID 0
/* PS_ values are pen styles for CreatePen; BS_ values go in LOGBRUSH.lbStyle, where BS_HOLLOW is
   only another name for BS_NULL. */
#define PS_DASH 1
#define PS_DOT 2
#define PS_NULL 5
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3

/* lbHatch is pointer-sized rather than a DWORD, so a handle fits in it. */
typedef struct tagLOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;
} LOGBRUSH, *LPLOGBRUSH;
/* The pen width is a POINT, and its x member carries the width. */
typedef struct tagLOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;
  COLORREF lopnColor;
} LOGPEN, *LPLOGPEN;

/* Bitmaps and DIBs */
#define BI_RGB 0L
/* Values for biCompression. DIB_RGB_COLORS and DIB_PAL_COLORS are the usage arguments of the DIB
   calls, saying whether the colour table holds RGBQUADs or palette indices. CBM_INIT is the init
   argument of CreateDIBitmap, asking it to fill the bitmap from bits. */
#define BI_RLE8 1L
#define BI_RLE4 2L
#define BI_BITFIELDS 3L
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1
#define CBM_INIT 0x04L

/* bmWidthBytes is the length of one scan line in bytes. On 64-bit the compiler pads 4 bytes before
   bmBits so the pointer is 8-aligned: 16 + 4 + 4 + 8 makes the struct 32 bytes. */
typedef struct tagBITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;

/* Stored blue, green, red, the reverse of COLORREF. RGB(255, 0, 0) has red in its low byte, but in
   an RGBQUAD rgbRed is the third byte, so copying between the two swaps the outer bytes. */
typedef struct tagRGBQUAD {
  BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
} RGBQUAD, *LPRGBQUAD;
typedef struct tagRGBTRIPLE {
  BYTE rgbtBlue, rgbtGreen, rgbtRed;
} RGBTRIPLE;

/* 40 bytes with no padding; callers put sizeof(BITMAPINFOHEADER) in biSize. A positive biHeight
   stores rows bottom-up and a negative one top-down. */
typedef struct tagBITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER, *PBITMAPINFOHEADER, *LPBITMAPINFOHEADER;

/* bmiColors is a variable-length tail declared with one entry. An 8-bit DIB with 256 colours needs
   40 + 256 * 4 = 1064 bytes, allocated by hand, since sizeof(BITMAPINFO) covers only one entry (44
   bytes). */
typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
} BITMAPINFO, *PBITMAPINFO, *LPBITMAPINFO;

#pragma pack(push, 2)
/* Packed to 2-byte alignment so the header is 14 bytes, as stored in a .bmp file, with bfSize at
   offset 2. With natural alignment bfSize would move to offset 4 and the struct would grow to 16
   bytes, shifting every later field. */
typedef struct tagBITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
} BITMAPFILEHEADER, *PBITMAPFILEHEADER, *LPBITMAPFILEHEADER;
#pragma pack(pop)

/* dsBm and dsBmih describe the same bitmap; dsBitfields holds the three colour masks used with
   BI_BITFIELDS. */
typedef struct tagDIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
} DIBSECTION, *LPDIBSECTION;

/* Palettes */
#define PC_RESERVED 0x01
/* Bits for PALETTEENTRY.peFlags. */
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

/* Unlike RGBQUAD, a palette entry stores red first. */
typedef struct tagPALETTEENTRY {
  BYTE peRed, peGreen, peBlue, peFlags;
} PALETTEENTRY, *PPALETTEENTRY, *LPPALETTEENTRY;
/* palPalEntry is a variable tail declared with one element, so a palette of n entries needs 4 + 4
   * n bytes, which is 1028 for 256. */
typedef struct tagLOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *PLOGPALETTE, *LPLOGPALETTE;

/* The top byte tags a COLORREF: 0 for plain RGB, 0x01 for a palette index in the low word, and
   0x02 for an RGB matched against the palette. PALETTEINDEX(5) is 0x01000005 and PALETTERGB(255,
   0, 0) is 0x020000FF. */
#define PALETTEINDEX(i) ((COLORREF)(0x01000000 | (DWORD)(WORD)(i)))
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))

/* Fonts */
#define LF_FACESIZE 32
/* These sizes include the terminating NUL, so lfFaceName holds at most 31 characters. */
#define LF_FULLFACESIZE 64

/* Weights for lfWeight run from 100 to 900. FW_DONTCARE (0) leaves the weight open, and FW_NORMAL
   and FW_REGULAR are both 400. */
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255
#define OUT_DEFAULT_PRECIS 0
#define OUT_TT_PRECIS 4
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define ANTIALIASED_QUALITY 4
/* lfPitchAndFamily ORs one pitch (low two bits) with one family (high nibble); FIXED_PITCH |
   FF_MODERN is 0x31. */
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

/* Bits for the type argument of the FONTENUMPROCA callback. */
#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004

/* Bits of tmPitchAndFamily in the text metrics. */
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

/* Bits of ntmFlags. */
#define NTM_REGULAR 0x00000040L
#define NTM_BOLD 0x00000020L
#define NTM_ITALIC 0x00000001L

typedef struct tagLOGFONTA {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA, *PLOGFONTA, *LPLOGFONTA;
typedef LOGFONTA LOGFONT;

typedef struct tagENUMLOGFONTA {
  LOGFONTA elfLogFont;
  BYTE elfFullName[LF_FULLFACESIZE];
  BYTE elfStyle[LF_FACESIZE];
} ENUMLOGFONTA, *LPENUMLOGFONTA;
typedef ENUMLOGFONTA ENUMLOGFONT;

typedef struct tagTEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
} TEXTMETRICA, *PTEXTMETRICA, *LPTEXTMETRICA;
typedef TEXTMETRICA TEXTMETRIC;

/* Begins with exactly the fields of TEXTMETRICA in the same order and then adds four more, so its
   first part can be read through the TEXTMETRICA pointer that FONTENUMPROCA receives. */
typedef struct tagNEWTEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
} NEWTEXTMETRICA, *LPNEWTEXTMETRICA;
typedef NEWTEXTMETRICA NEWTEXTMETRIC;

/* Called by EnumFontFamiliesA with one font per call; returning zero stops the enumeration. */
typedef int(CALLBACK *FONTENUMPROCA)(const LOGFONTA *font, const TEXTMETRICA *metrics, DWORD type, LPARAM data);
typedef FONTENUMPROCA FONTENUMPROC;

#define TT_AVAILABLE 0x0001
#define TT_ENABLED 0x0002
/* nSize carries the struct size, matching the size argument that GetRasterizerCaps also takes;
   wFlags holds TT_ bits. */
typedef struct tagRASTERIZER_STATUS {
  SHORT nSize;
  SHORT wFlags;
  SHORT nLanguageID;
} RASTERIZER_STATUS, *LPRASTERIZER_STATUS;

/* Printing */
#define SP_ERROR (-1)
/* cbSize is set to sizeof(DOCINFOA) before the struct is passed to StartDocA. */
typedef struct tagDOCINFOA {
  int cbSize;
  LPCSTR lpszDocName;
  LPCSTR lpszOutput;
  LPCSTR lpszDatatype;
  DWORD fwType;
} DOCINFOA, *LPDOCINFOA;
typedef DOCINFOA DOCINFO;

/* Drawing calls that user32 carries on the real platform */
#define BDR_RAISEDOUTER 0x0001
/* Outer borders use bits 0 and 1 and inner borders bits 2 and 3, and each EDGE_ value takes one of
   each. EDGE_SUNKEN is 0x2 | 0x8 = 0xA and EDGE_ETCHED is 0x2 | 0x4 = 0x6. */
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
#define BDR_OUTER 0x0003
#define BDR_INNER 0x000C
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
/* The sides to draw, with BF_RECT being 0xF. DrawEdge takes a non-const LPRECT, so with BF_ADJUST
   it can shrink the caller's rectangle. */
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_TOPLEFT (BF_TOP | BF_LEFT)
#define BF_BOTTOMRIGHT (BF_BOTTOM | BF_RIGHT)
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_MIDDLE 0x0800
#define BF_SOFT 0x1000
#define BF_ADJUST 0x2000
#define BF_FLAT 0x4000
#define BF_MONO 0x8000

/* DT_TOP and DT_LEFT are zero, so they apply whenever no other vertical or horizontal flag is set.
   DrawTextA's rect is non-const because DT_CALCRECT writes the measured rectangle back instead of
   drawing. */
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000

/* Device contexts */
WINGDIAPI HDC WINAPI CreateCompatibleDC(HDC dc);
/* SaveDC returns a level that RestoreDC takes back. SelectObject returns the object it replaced,
   which should be selected again before the newly selected object is deleted. */
WINGDIAPI BOOL WINAPI DeleteDC(HDC dc);
WINGDIAPI int WINAPI SaveDC(HDC dc);
WINGDIAPI BOOL WINAPI RestoreDC(HDC dc, int saved);
WINGDIAPI int WINAPI GetDeviceCaps(HDC dc, int index);
WINGDIAPI HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
WINGDIAPI BOOL WINAPI DeleteObject(HGDIOBJ object);
WINGDIAPI HGDIOBJ WINAPI GetStockObject(int index);
WINGDIAPI int WINAPI GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
#define GetObject GetObjectA
WINGDIAPI DWORD WINAPI GetObjectType(HGDIOBJ object);
WINGDIAPI HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type);
WINGDIAPI COLORREF WINAPI SetTextColor(HDC dc, COLORREF color);
WINGDIAPI COLORREF WINAPI GetTextColor(HDC dc);
WINGDIAPI COLORREF WINAPI SetBkColor(HDC dc, COLORREF color);
WINGDIAPI COLORREF WINAPI GetBkColor(HDC dc);
WINGDIAPI int WINAPI SetBkMode(HDC dc, int mode);
WINGDIAPI int WINAPI GetBkMode(HDC dc);
WINGDIAPI int WINAPI SetStretchBltMode(HDC dc, int mode);
WINGDIAPI int WINAPI GetStretchBltMode(HDC dc);
WINGDIAPI UINT WINAPI SetTextAlign(HDC dc, UINT align);
WINGDIAPI UINT WINAPI GetTextAlign(HDC dc);
WINGDIAPI int WINAPI SetROP2(HDC dc, int mode);
WINGDIAPI BOOL WINAPI SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
WINGDIAPI BOOL WINAPI GetViewportOrgEx(HDC dc, LPPOINT origin);
WINGDIAPI int WINAPI IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
WINGDIAPI int WINAPI GetClipBox(HDC dc, LPRECT rect);
WINGDIAPI COLORREF WINAPI GetPixel(HDC dc, int x, int y);
WINGDIAPI COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF color);

/* Region kinds returned as int by GetRgnBox, OffsetRgn, SelectClipRgn, IntersectClipRect and
   GetClipBox. */
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3

/* Regions: rectangles only */
WINGDIAPI HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom);
WINGDIAPI HRGN WINAPI CreateRectRgnIndirect(const RECT *rect);
WINGDIAPI BOOL WINAPI SetRectRgn(HRGN region, int left, int top, int right, int bottom);
WINGDIAPI int WINAPI GetRgnBox(HRGN region, LPRECT rect);
WINGDIAPI int WINAPI OffsetRgn(HRGN region, int x, int y);
WINGDIAPI int WINAPI SelectClipRgn(HDC dc, HRGN region);

/* Pens and brushes */
WINGDIAPI HBRUSH WINAPI CreateSolidBrush(COLORREF color);
WINGDIAPI HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH *brush);
WINGDIAPI HPEN WINAPI CreatePen(int style, int width, COLORREF color);

/* Drawing */
WINGDIAPI BOOL WINAPI PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
WINGDIAPI BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom);
WINGDIAPI BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT previous);
WINGDIAPI BOOL WINAPI LineTo(HDC dc, int x, int y);
WINGDIAPI int WINAPI FillRect(HDC dc, const RECT *rect, HBRUSH brush);
WINGDIAPI int WINAPI FrameRect(HDC dc, const RECT *rect, HBRUSH brush);
WINGDIAPI BOOL WINAPI DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags);

/* Bitmaps and blits */
WINGDIAPI HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void *bits);
/* CreateDIBSection hands back a pointer to the pixel memory through bits. GetDIBits and SetDIBits
   transfer lines scan lines counted from start. */
WINGDIAPI HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height);
WINGDIAPI HBITMAP WINAPI CreateDIBitmap(HDC dc, const BITMAPINFOHEADER *header, DWORD init, const void *bits,
                                        const BITMAPINFO *info, UINT usage);
WINGDIAPI HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO *info, UINT usage, void **bits, HANDLE section,
                                          DWORD offset);
WINGDIAPI int WINAPI GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info,
                               UINT usage);
WINGDIAPI int WINAPI SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void *bits, const BITMAPINFO *info,
                               UINT usage);
WINGDIAPI BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                             DWORD rop);
WINGDIAPI BOOL WINAPI StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                                 int sourceWidth, int sourceHeight, DWORD rop);
WINGDIAPI int WINAPI StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY,
                                   int sourceWidth, int sourceHeight, const void *bits, const BITMAPINFO *info,
                                   UINT usage, DWORD rop);

/* Palettes */
WINGDIAPI HPALETTE WINAPI CreatePalette(const LOGPALETTE *palette);
WINGDIAPI HPALETTE WINAPI SelectPalette(HDC dc, HPALETTE palette, BOOL background);
WINGDIAPI UINT WINAPI RealizePalette(HDC dc);
WINGDIAPI UINT WINAPI GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries);
WINGDIAPI UINT WINAPI SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY *entries);
WINGDIAPI UINT WINAPI GetSystemPaletteEntries(HDC dc, UINT start, UINT count, LPPALETTEENTRY entries);
WINGDIAPI UINT WINAPI GetNearestPaletteIndex(HPALETTE palette, COLORREF color);

/* Fonts and text */
WINGDIAPI HFONT WINAPI CreateFontIndirectA(const LOGFONTA *font);
/* Only the ANSI (A) variants are declared, and each unsuffixed name is a macro for one.
   GetTextExtentPointA and GetTextExtentPoint both map to GetTextExtentPoint32A. */
#define CreateFontIndirect CreateFontIndirectA
WINGDIAPI HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                                   DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                                   DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face);
#define CreateFont CreateFontA
/* length counts characters, so the text need not be NUL-terminated. */
WINGDIAPI BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int length);
#define TextOut TextOutA
WINGDIAPI BOOL WINAPI ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT *rect, LPCSTR text, UINT length,
                                  const INT *dx);
#define ExtTextOut ExtTextOutA
WINGDIAPI int WINAPI DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format);
#define DrawText DrawTextA
WINGDIAPI BOOL WINAPI GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, LPSIZE size);
#define GetTextExtentPoint32 GetTextExtentPoint32A
#define GetTextExtentPointA GetTextExtentPoint32A
#define GetTextExtentPoint GetTextExtentPoint32A
WINGDIAPI BOOL WINAPI GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics);
#define GetTextMetrics GetTextMetricsA
WINGDIAPI int WINAPI GetTextFaceA(HDC dc, int size, LPSTR face);
#define GetTextFace GetTextFaceA
WINGDIAPI int WINAPI EnumFontFamiliesA(HDC dc, LPCSTR family, FONTENUMPROCA callback, LPARAM data);
#define EnumFontFamilies EnumFontFamiliesA
WINGDIAPI BOOL WINAPI GetRasterizerCaps(LPRASTERIZER_STATUS status, UINT size);
WINGDIAPI int WINAPI AddFontResourceA(LPCSTR file);
#define AddFontResource AddFontResourceA
WINGDIAPI BOOL WINAPI RemoveFontResourceA(LPCSTR file);
#define RemoveFontResource RemoveFontResourceA
WINGDIAPI BOOL WINAPI CreateScalableFontResourceA(DWORD hidden, LPCSTR resourceFile, LPCSTR fontFile, LPCSTR path);
#define CreateScalableFontResource CreateScalableFontResourceA

/* Printing */
WINGDIAPI int WINAPI StartDocA(HDC dc, const DOCINFOA *info);
#define StartDoc StartDocA
WINGDIAPI int WINAPI StartPage(HDC dc);
WINGDIAPI int WINAPI EndPage(HDC dc);
WINGDIAPI int WINAPI EndDoc(HDC dc);
WINGDIAPI int WINAPI AbortDoc(HDC dc);

#endif
