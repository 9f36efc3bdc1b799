/* gdi32: device contexts, bitmaps, palettes, fonts and text. */
#ifndef WINLAYER_WINGDI_H
#define WINLAYER_WINGDI_H

#include <windef.h>

#endif
