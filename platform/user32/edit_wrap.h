// The display lines of a multi-line edit: broken at each line feed and, when
// it wraps, where a line would grow wider than the box. Widths come from a
// table of the font's character advances, so that laying out a text of
// hundreds of kilobytes takes no drawing calls.
#ifndef WINLAYER_USER32_EDIT_WRAP_H
#define WINLAYER_USER32_EDIT_WRAP_H

#include <windows.h>

#include <array>
#include <string>
#include <vector>

namespace winlayer::user32 {

using Advances = std::array<int, 256>;

// The advance of each character in the font (the control's, or the default).
Advances characterAdvances(HWND handle, HFONT font);

inline int textAdvance(const Advances &advances, const char *text, int count) {
  int width = 0;
  for (int i = 0; i < count; ++i) width += advances[static_cast<unsigned char>(text[i])];
  return width;
}

// The starts of the display lines. With a wrap width above 0 a line breaks
// after its last blank that keeps it within the width (inside a word that
// is wider alone); blanks may hang past the edge. `widest` is the widest
// line's width.
void layoutLines(const std::string &text, const Advances &advances, int wrapWidth, std::vector<int> *lineStarts,
                 int *widest);

}  // namespace winlayer::user32

#endif
