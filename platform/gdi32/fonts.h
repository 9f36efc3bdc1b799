// Fonts: logical fonts resolved through fontconfig to real font files,
// rendered with FreeType at a pixel size, with their glyphs cached.
#ifndef WINLAYER_GDI32_FONTS_H
#define WINLAYER_GDI32_FONTS_H

#include <string>

#include "gdi.h"

namespace winlayer::gdi {

struct Glyph {
  int left = 0;  // from the pen position to the bitmap's left edge
  int top = 0;   // from the baseline up to the bitmap's top row
  int width = 0;
  int height = 0;
  int advance = 0;
  std::vector<uint8_t> coverage;  // width * height, 0 to 255
};

struct FaceMetrics {
  int emPixels = 0;
  int ascent = 0;
  int descent = 0;
  int averageWidth = 0;
  int maxWidth = 0;
  int weight = FW_NORMAL;
  bool italic = false;
  bool fixedPitch = false;
  int underlinePosition = 0;  // pixels below the baseline
  int lineThickness = 1;
  std::string family;
};

struct SizedFace;

// The face that draws a logical font; null only when no font file at all is usable.
SizedFace *faceFor(const LOGFONTA &font);
const FaceMetrics &metricsOf(const SizedFace &face);
const Glyph &glyphOf(SizedFace &face, unsigned char character);
void fillTextMetrics(const SizedFace &face, const LOGFONTA &font, TEXTMETRICA &metrics);

// The installed family that stands for a classic face name ("Arial",
// "MS Sans Serif", "system", ...), or the name itself.
std::string substituteFamily(const LOGFONTA &font);

SizedFace *currentFace(const DeviceContext &dc);
int textWidth(SizedFace &face, const char *text, int length);
// Draws one run of text at a logical position as ExtTextOut does; returns its advance.
int drawTextRun(DeviceContext &dc, int x, int y, UINT options, const RECT *rect, const char *text, int length,
                const INT *dx);

// Forgets resolved faces after the set of font files changed.
void forgetResolvedFaces();
// fontconfig, initialised once; every use holds the GDI lock.
bool fontconfigReady();

}  // namespace winlayer::gdi

#endif
