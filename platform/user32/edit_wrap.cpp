// Display lines of the multi-line edit: hard breaks at line feeds, soft ones
// where the text wraps.
#include "edit_wrap.h"

#include <algorithm>

#include "control_common.h"

namespace winlayer::user32 {

// Measures each of the 256 byte values once, one character at a time, into a table indexed by the
// unsigned byte. If no device context is obtained, every advance stays 0 and no line ever wraps on
// width.
Advances characterAdvances(HWND handle, HFONT font) {
  Advances advances{};
  HDC dc = GetDC(handle);
  if (dc == nullptr) return advances;
  HGDIOBJ old = SelectObject(dc, fontOrDefault(font));
  for (int c = 0; c < 256; ++c) {
    const char character = static_cast<char>(c);
    SIZE size{};
    GetTextExtentPoint32A(dc, &character, 1, &size);
    advances[static_cast<size_t>(c)] = size.cx;
  }
  SelectObject(dc, old);
  ReleaseDC(handle, dc);
  return advances;
}

void layoutLines(const std::string &text, const Advances &advances, int wrapWidth, std::vector<int> *lineStarts,
                 int *widest) {
  // The first display line always starts at 0, so an empty text gives one line and a widest width
  // of 0.
  lineStarts->assign(1, 0);
  *widest = 0;
  const size_t size = text.size();
  size_t start = 0;
  for (;;) {
    const size_t feed = text.find('\n', start);
    size_t end = feed == std::string::npos ? size : feed;
    // A carriage return before the line feed is dropped, so it adds no width.
    if (end > start && text[end - 1] == '\r') --end;
    size_t lineStart = start;
    size_t breakAfterBlank = std::string::npos;
    int width = 0;
    for (size_t i = start; i < end; ++i) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      const int advance = advances[c];
      // A break comes only before a non-blank that would overflow, and never at a line's first
      // character, so one character wider than the box still gets a line. Example: wrap width 10,
      // every advance 3, text "ab cd": at 'c' the width 9+3 exceeds 10, so the line breaks after
      // the blank at 3; "ab " is 9 wide and "cd" ends at 6.
      if (wrapWidth > 0 && c != ' ' && i > lineStart && width + advance > wrapWidth) {
        const size_t next = breakAfterBlank != std::string::npos ? breakAfterBlank : i;
        lineStarts->push_back(static_cast<int>(next));
        *widest = std::max(*widest, textAdvance(advances, text.data() + lineStart, static_cast<int>(next - lineStart)));
        width = textAdvance(advances, text.data() + next, static_cast<int>(i - next));
        lineStart = next;
        breakAfterBlank = std::string::npos;
      }
      width += advance;
      if (c == ' ' || c == '\t') breakAfterBlank = i + 1;
    }
    *widest = std::max(*widest, width);
    if (feed == std::string::npos) break;
    start = feed + 1;
    lineStarts->push_back(static_cast<int>(start));
  }
}

}  // namespace winlayer::user32
