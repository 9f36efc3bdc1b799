/* Surfaces: the 32-bit framebuffers that everything is drawn into (the
   screen, windows and controls, memory bitmaps). gdi32 owns them; user32
   asks for device contexts on a window's part of a surface through this
   interface. Pixels are 0x00RRGGBB words, rows top-down. */
#ifndef WINLAYER_SURFACE_H
#define WINLAYER_SURFACE_H

#include <windows.h>

#ifdef __cplusplus
#include <cstdint>

namespace winlayer::gdi {

struct Surface;

WINLAYER_EXPORT Surface *createSurface(int width, int height);
WINLAYER_EXPORT void destroySurface(Surface *surface);
// Keeps what fits of the old pixels.
WINLAYER_EXPORT void resizeSurface(Surface *surface, int width, int height);
WINLAYER_EXPORT int surfaceWidth(const Surface *surface);
WINLAYER_EXPORT int surfaceHeight(const Surface *surface);
// Row r starts at pixels + r * width.
WINLAYER_EXPORT uint32_t *surfacePixels(Surface *surface);

// A device context that draws into `surface` with its origin at `origin`
// (surface coordinates) and clipped to `clip` (surface coordinates). Released
// with releaseSurfaceDC (or ReleaseDC/EndPaint, which call it).
WINLAYER_EXPORT HDC createSurfaceDC(Surface *surface, POINT origin, RECT clip);
WINLAYER_EXPORT void releaseSurfaceDC(HDC dc);
// The surface that a window or memory DC draws into, or null.
WINLAYER_EXPORT Surface *surfaceOfDC(HDC dc);

// The screen's own surface (what GetDC(NULL) draws into).
WINLAYER_EXPORT Surface *screenSurface();

// A printer device context whose documents (StartDoc to EndDoc) are written
// as PDF files to `outputPath`, one page per StartPage/EndPage; DeleteDC ends it.
WINLAYER_EXPORT HDC createPrinterDC(const char *outputPath);

// Writes the surface, or the part of it inside `area` when not null, as a PNG file.
WINLAYER_EXPORT bool savePng(Surface *surface, const RECT *area, const char *path);

}  // namespace winlayer::gdi
#endif

#endif
