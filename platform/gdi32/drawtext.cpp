// DrawTextA: formatted text in a rectangle, with the line breaking, alignment
// and mnemonic underlines that the controls use.
#include <algorithm>
#include <cstring>
#include <string>

#include "fonts.h"

using namespace winlayer::gdi;

namespace {

// underlined indexes the stripped text, not the raw string.
struct Line {
  std::string text;
  int underlined = -1;  // index of the mnemonic character, or -1
};

// Drops '&' prefixes ("&&" stands for '&'), remembering the underlined character.
Line stripPrefix(const std::string &raw, bool keepPrefixes) {
  Line line;
  if (keepPrefixes) {
    line.text = raw;
    return line;
  }
  for (size_t i = 0; i < raw.size(); ++i) {
    // "&File" gives "File" with underlined 0, and "A&&B" gives "A&B" with no underline. Only the
    // first mnemonic is kept, and a lone trailing '&' is dropped.
    if (raw[i] == '&' && i + 1 < raw.size()) {
      ++i;
      if (raw[i] != '&' && line.underlined < 0) line.underlined = static_cast<int>(line.text.size());
    } else if (raw[i] == '&') {
      continue;
    }
    line.text += raw[i];
  }
  return line;
}

std::string expandTabs(const std::string &text) {
  std::string out;
  for (char c : text) {
    if (c != '\t') {
      out += c;
      continue;
    }
    // Pads to the next multiple of 8 columns, always adding at least one blank: "ab\tc" becomes
    // "ab", six blanks and "c", and a tab at column 8 adds eight.
    do out += ' ';
    while (out.size() % 8);
  }
  return out;
}

std::vector<std::string> splitLines(const std::string &text, bool single) {
  // Starting with one empty line means empty text still yields a line, and a trailing newline
  // yields a final empty one. "\r\n" counts as one break; in single-line mode, breaks stay in the
  // text as characters.
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (!single && (c == '\r' || c == '\n')) {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
      continue;
    }
    lines.back() += c;
  }
  return lines;
}

// Greedy breaking at blanks so that each line fits `width`; a word longer than
// the width stands on its own line.
std::vector<Line> wrap(SizedFace &face, const Line &line, int width) {
  std::vector<Line> out;
  const std::string &text = line.text;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start, lastBreak = std::string::npos;
    while (end < text.size()) {
      if (text[end] == ' ') lastBreak = end;
      // The prefix grows until one more character would overflow width; end > start guarantees at
      // least one character per line, even when that character alone is too wide.
      if (textWidth(face, text.data() + start, static_cast<int>(end - start + 1)) > width && end > start) break;
      ++end;
    }
    // When the overflow came before the end of the text and a blank lies after start, the line
    // ends at that blank; otherwise it is cut where the text overflowed, splitting the word.
    if (end < text.size() && lastBreak != std::string::npos && lastBreak > start) end = lastBreak;
    Line part;
    part.text = text.substr(start, end - start);
    // The mnemonic index is rebased onto the part that holds it; a mnemonic on a skipped blank is
    // lost.
    if (line.underlined >= static_cast<int>(start) && line.underlined < static_cast<int>(end))
      part.underlined = line.underlined - static_cast<int>(start);
    out.push_back(part);
    start = end;
    while (start < text.size() && text[start] == ' ') ++start;
  }
  // Empty input still returns one empty line, so it takes up a line height.
  if (out.empty()) out.push_back(Line{});
  return out;
}

}  // namespace

int WINAPI DrawTextA(HDC handle, LPCSTR text, int length, LPRECT rect, UINT format) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(handle);
  if (!dc || !text || !rect) {
    SetLastError(dc ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return 0;
  }
  SizedFace *face = currentFace(*dc);
  if (!face) return 0;
  // A negative length means the text ends at its NUL; otherwise strnlen stops at any earlier NUL.
  std::string all = length < 0 ? std::string(text) : std::string(text, strnlen(text, static_cast<size_t>(length)));
  if (format & DT_EXPANDTABS) all = expandTabs(all);
  bool single = format & DT_SINGLELINE;
  int boxWidth = rect->right - rect->left;
  std::vector<Line> lines;
  for (const std::string &raw : splitLines(all, single)) {
    Line line = stripPrefix(raw, format & DT_NOPREFIX);
    if ((format & DT_WORDBREAK) && !single) {
      for (Line &part : wrap(*face, line, boxWidth)) lines.push_back(part);
    } else {
      lines.push_back(line);
    }
  }
  const FaceMetrics &metrics = metricsOf(*face);
  int lineHeight = metrics.ascent + metrics.descent;
  int totalHeight = lineHeight * static_cast<int>(lines.size());
  // DT_CALCRECT only measures: rect gets the widest line and the total height, and nothing is
  // drawn.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line &line : lines)
      widest = std::max(widest, textWidth(*face, line.text.data(), static_cast<int>(line.text.size())));
    rect->right = rect->left + widest;
    rect->bottom = rect->top + totalHeight;
    return totalHeight;
  }
  int y = rect->top;
  // Vertical centring and bottom alignment apply only to single-line text; multi-line text always
  // starts at rect->top.
  if (single && (format & DT_VCENTER))
    y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
  else if (single && (format & DT_BOTTOM))
    y = rect->bottom - lineHeight;
  UINT savedAlign = dc->state.textAlign;
  // The x and y computed here are top-left positions, so the DC's alignment is forced for the
  // drawing and restored afterwards.
  dc->state.textAlign = TA_LEFT | TA_TOP;
  UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
  for (const Line &line : lines) {
    int width = textWidth(*face, line.text.data(), static_cast<int>(line.text.size()));
    int x = rect->left;
    if (format & DT_CENTER)
      x = rect->left + (boxWidth - width) / 2;
    else if (format & DT_RIGHT)
      x = rect->right - width;
    drawTextRun(*dc, x, y, options, rect, line.text.data(), static_cast<int>(line.text.size()), nullptr);
    if (line.underlined >= 0) {
      int before = textWidth(*face, line.text.data(), line.underlined);
      int under = glyphOf(*face, static_cast<unsigned char>(line.text[line.underlined])).advance;
      // The underline runs from the glyph's left edge for its advance, drawn with a temporary
      // one-pixel pen in the text colour; LineTo leaves out its end pixel. The caller's pen and
      // current position are restored afterwards.
      HPEN pen = CreatePen(PS_SOLID, 1, dc->state.textColor);
      HGDIOBJ old = SelectObject(handle, pen);
      int underY = y + metrics.ascent + metrics.underlinePosition;
      POINT position;
      MoveToEx(handle, x + before, underY, &position);
      LineTo(handle, x + before + under, underY);
      MoveToEx(handle, position.x, position.y, nullptr);
      SelectObject(handle, old);
      DeleteObject(pen);
    }
    y += lineHeight;
  }
  dc->state.textAlign = savedAlign;
  return totalHeight;
}
