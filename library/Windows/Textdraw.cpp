// Text settings and drawing into the main window: a shadow drawn first,
// either once one pixel down and to the right or several times in place,
// then the text itself.
#include <vrx32/report.h>
#include <vrx32/system.h>
#include <vrx32/text.h>

#include <cstdio>
#include <cstring>

#include "Text.h"

// Made by VRXDefText; while it is null, draw keeps whatever font the device context already has.
HFONT VRXhFont = nullptr;
// Values from 1 to 19 select the in-place shadow passes; any other value selects the single offset
// shadow.
int VRXTextShadow = 0;
VRXRGB VRXTextColor = {0, 0, 0};
VRXRGB VRXTextColorShadow = {0, 0, 0};
VRXRGB VRXTextBkColor = {0, 0, 0};

using namespace vrx::text;

namespace {

constexpr int lineDefTextNotReady = 205;
constexpr int lineFontSizeNotReady = 232;
constexpr int lineShadowNotReady = 246;
constexpr int lineBkNotReady = 260;
constexpr int lineColorNotReady = 274;
constexpr int lineTypeNotReady = 288;
constexpr int lineTextNotReady = 300;

// Passed to SetBkMode on each draw and changed by VRXDefTextType.
int text_mode = TRANSPARENT;
// Kept for callers that set them; the drawing takes its size from the font.
int font_width = 16;
int font_height = 16;

// Returns true, after warning with the given line and label, when VRXInitFont has not run yet;
// each caller then does nothing.
bool notReady(int line, const char *label, const char *message = "You need to call InitFont first") {
  if (font_ready) return false;
  VRXWarningex(module, line, label, message, static_cast<int>(GetLastError()));
  return true;
}

COLORREF colorOf(const VRXRGB &color) { return RGB(color.red, color.green, color.blue); }

void storeColor(VRXRGB &color, int red, int green, int blue) {
  // Each channel keeps only its low 8 bits: 300 becomes 44, and -1 becomes 255.
  color.red = static_cast<unsigned char>(red & 0xFF);
  color.green = static_cast<unsigned char>(green & 0xFF);
  color.blue = static_cast<unsigned char>(blue & 0xFF);
}

void draw(int x, int y, const char *text) {
  const int length = static_cast<int>(std::strlen(text));
  VRXhDC = GetDC(VRXhWnd);
  // The previous font is remembered only when VRXhFont is selected, so it can be put back before
  // the context is released.
  HGDIOBJ previousFont = VRXhFont != nullptr ? SelectObject(VRXhDC, VRXhFont) : nullptr;
  SetBkMode(VRXhDC, text_mode);
  // For example, a shadow of 3 takes the other branch and draws the shadow colour four times at
  // (x, y), because the loop runs from 0 to 3. A shadow of 0, a negative value or 20 and above
  // draws one copy one pixel down and to the right.
  if (VRXTextShadow <= 0 || VRXTextShadow >= 20) {
    // The background colour is set only on this path, and it shows only when text_mode is OPAQUE.
    SetBkColor(VRXhDC, colorOf(VRXTextBkColor));
    SetTextColor(VRXhDC, colorOf(VRXTextColorShadow));
    TextOutA(VRXhDC, x + 1, y + 1, text, length);
  } else {
    SetTextColor(VRXhDC, colorOf(VRXTextColorShadow));
    for (int pass = 0; pass <= VRXTextShadow; ++pass) TextOutA(VRXhDC, x, y, text, length);
  }
  // The text is drawn last so it covers the shadow.
  SetTextColor(VRXhDC, colorOf(VRXTextColor));
  TextOutA(VRXhDC, x, y, text, length);
  if (previousFont != nullptr) SelectObject(VRXhDC, previousFont);
  ReleaseDC(VRXhWnd, VRXhDC);
}

}  // namespace

void VRXDefText(int index, int shadow) {
  if (notReady(lineDefTextNotReady, "VRXDefText", " You need to call InitFont first")) return;
  // The font made before is not deleted: the caller may still have it selected somewhere.
  if (index >= 0 && index < font_count && index != current_font)
    VRXhFont = CreateFontIndirectA(&VRXFont[index].description->elfLogFont);
  // Passing -1 leaves the shadow unchanged; any other value is stored as it is, and draw decides
  // how to use it.
  if (shadow != -1) VRXTextShadow = shadow;
  // Any index but -1 is recorded, even one outside the table, so repeating the same index later
  // makes no new font.
  if (index != -1) current_font = index;
}

void VRXDefFontSize(int width, int height) {
  if (notReady(lineFontSizeNotReady, "VRXDefFontSize", " You need to call InitFont first")) return;
  font_width = width;
  font_height = height;
}

void VRXDefTextColorShadow(int red, int green, int blue) {
  if (notReady(lineShadowNotReady, "VRXDefTextColorShadow", " You need to call InitFont first")) return;
  storeColor(VRXTextColorShadow, red, green, blue);
}

void VRXDefTextBkColor(int red, int green, int blue) {
  if (notReady(lineBkNotReady, "VRXDefTextBkColor")) return;
  storeColor(VRXTextBkColor, red, green, blue);
}

void VRXDefTextColor(int red, int green, int blue) {
  if (notReady(lineColorNotReady, "VRXDefTextColor")) return;
  storeColor(VRXTextColor, red, green, blue);
}

void VRXDefTextType(int mode) {
  if (notReady(lineTypeNotReady, "VRXDefTextType")) return;
  text_mode = mode;
}

void VRXText(int x, int y, const char *text) {
  if (notReady(lineTextNotReady, "VRXText")) return;
  // A null text pointer is ignored without a warning.
  if (text != nullptr) draw(x, y, text);
}

void VRXNbr(int x, int y, int value) {
  // Unlike VRXText, this returns without a warning when the fonts are not ready.
  if (!font_ready) return;
  char number[128];
  // 128 bytes hold any int written in decimal.
  std::snprintf(number, sizeof number, "%d", value);
  draw(x, y, number);
}
