/* Text and fonts: the font families of the screen in a table, installed
   TrueType files, and strings or numbers drawn into the main window with an
   optional shadow. */
#ifndef VRX32_TEXT_H
#define VRX32_TEXT_H

#include <vrx32/base.h>
#include <io.h>

#define VRX_FONT_ENTRIES 1024

/* One family of the table; the two records are global-memory copies. */
typedef struct VRXFONTENTRY {
  int reserved;
  int type; /* 1 TrueType, 2 raster, 3 any other */
  ENUMLOGFONTA *description;
  NEWTEXTMETRICA *metrics;
} VRXFONTENTRY;

/* A colour as three bytes. */
typedef struct VRXRGB {
  unsigned char red;
  unsigned char green;
  unsigned char blue;
} VRXRGB;

VRXVAR VRXFONTENTRY VRXFont[VRX_FONT_ENTRIES];
/* The file search record of the font installation. */
VRXVAR struct _finddata_t VRXfile;
/* The font of VRXText and VRXNbr; none means the device context's default. */
VRXVAR HFONT VRXhFont;
/* 1 to 19: the shadow is drawn that many times plus one in place; else once, one pixel down and right. */
VRXVAR int VRXTextShadow;
VRXVAR VRXRGB VRXTextColor;
VRXVAR VRXRGB VRXTextColorShadow;
VRXVAR VRXRGB VRXTextBkColor;

/* Installs the font files matching `pattern` (none when NULL), fills the table
   with the screen's families and returns their number. */
VRXAPI int VRXInitFont(const char *pattern);
VRXAPI int CALLBACK VRXFontEnumFunction(const LOGFONTA *font, const TEXTMETRICA *metrics, DWORD type, LPARAM data);
/* Removes the font resources of the files matching `pattern` and empties the table. */
VRXAPI int VRXExitFont(const char *pattern);

/* -1 leaves the font index or the shadow depth unchanged. */
VRXAPI void VRXDefText(int index, int shadow);
VRXAPI void VRXDefFontSize(int width, int height);
VRXAPI void VRXDefTextColor(int red, int green, int blue);
VRXAPI void VRXDefTextColorShadow(int red, int green, int blue);
VRXAPI void VRXDefTextBkColor(int red, int green, int blue);
/* TRANSPARENT or OPAQUE. */
VRXAPI void VRXDefTextType(int mode);
VRXAPI void VRXText(int x, int y, const char *text);
VRXAPI void VRXNbr(int x, int y, int value);

#endif
