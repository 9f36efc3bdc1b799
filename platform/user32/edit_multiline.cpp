// The edit class with ES_MULTILINE: lines broken at CR LF and, unless it
// scrolls sideways (ES_AUTOHSCROLL or WS_HSCROLL), wrapped at the box's
// width; a first visible line that scrolls, and only the visible lines
// painted, so that texts of hundreds of kilobytes set, scroll and paint quickly.
#include <algorithm>

#include "control_common.h"
#include "controls.h"
#include "edit_wrap.h"
#include "scrollbar.h"

namespace winlayer::user32 {
namespace {

// Character count the text may reach until EM_LIMITTEXT sets another limit.
constexpr int kDefaultLimit = 30000;

// lineStarts holds the offset where each displayed line begins, in ascending order and starting as
// {0}; every mapping between positions and rows goes through it, so it must be rebuilt after each
// text, width or font change.
struct MultiLineState {
  std::vector<int> lineStarts{0};
  int selectionStart = 0;
  int selectionEnd = 0;  // the caret
  int firstLine = 0;
  int limit = kDefaultLimit;
  bool verticalBar = false;    // WS_VSCROLL: the bar stays, greyed while everything shows
  bool horizontalBar = false;  // WS_HSCROLL, likewise
  bool wraps = false;          // neither ES_AUTOHSCROLL nor WS_HSCROLL
  int left = 0;                // pixels scrolled sideways
  int widest = 0;              // the widest line, in pixels
  // Per-character widths from characterAdvances, cached until WM_SETFONT clears advancesKnown.
  Advances advances{};
  bool advancesKnown = false;
  bool modified = false;
  bool focused = false;
  bool caretHidden = false;  // the off half of the caret's blink
  bool dragging = false;     // the left button went down here and is not up yet
  HFONT font = nullptr;
};

// Returns a reference to the window's own text so edits change it in place; a handle with no
// window gets a shared static empty string.
std::string &textOf(HWND handle) {
  static std::string none;
  WindowPtr window = windowOf(handle);
  return window ? window->text : none;
}

// The room for text across the box.
int innerWidth(HWND handle) {
  RECT client{};
  GetClientRect(handle, &client);
  // Two pixels go to the margins, and the result is at least 1 so a narrow box still has a wrap
  // width and a scroll page.
  return std::max<int>(1, client.right - 2);
}

// The advances are measured once per font, then layoutLines rebuilds lineStarts and widest; a wrap
// width of 0 is passed when the text does not wrap.
void findLines(HWND handle, MultiLineState &state) {
  if (!state.advancesKnown) {
    state.advances = characterAdvances(handle, state.font);
    state.advancesKnown = true;
  }
  layoutLines(textOf(handle), state.advances, state.wraps ? innerWidth(handle) : 0, &state.lineStarts, &state.widest);
}

int lineCount(const MultiLineState &state) { return static_cast<int>(state.lineStarts.size()); }

int lineOf(const MultiLineState &state, int position) {
  auto after = std::upper_bound(state.lineStarts.begin(), state.lineStarts.end(), position);
  return static_cast<int>(after - state.lineStarts.begin()) - 1;
}

// The line's characters without the CR LF that ends it (a wrapped line has none).
int lineLength(HWND handle, const MultiLineState &state, int line) {
  const std::string &text = textOf(handle);
  const int start = state.lineStarts[static_cast<size_t>(line)];
  int end =
      line + 1 < lineCount(state) ? state.lineStarts[static_cast<size_t>(line) + 1] : static_cast<int>(text.size());
  if (end > start && text[static_cast<size_t>(end) - 1] == '\n') --end;
  if (end > start && text[static_cast<size_t>(end) - 1] == '\r') --end;
  return end - start;
}

int lineHeight(HWND handle, const MultiLineState &state) { return textLineHeight(handle, state.font); }

int visibleLines(HWND handle, const MultiLineState &state) { return visibleTextLines(handle, state.font); }

// The vertical range runs from 0 to lineCount - 1 with a page of visible lines;
// SIF_DISABLENOSCROLL greys the bar instead of hiding it.
void updateScrollBar(HWND handle, MultiLineState &state) {
  if (state.verticalBar) {
    SCROLLINFO info{sizeof info,
                    SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL,
                    0,
                    lineCount(state) - 1,
                    static_cast<UINT>(visibleLines(handle, state)),
                    state.firstLine,
                    0};
    SetScrollInfo(handle, SB_VERT, &info, TRUE);
  }
  if (state.horizontalBar) {
    // The horizontal range is in pixels up to the widest line, with a page as wide as the text
    // area.
    SCROLLINFO info{sizeof info,
                    SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL,
                    0,
                    state.widest,
                    static_cast<UINT>(innerWidth(handle)),
                    state.left,
                    0};
    SetScrollInfo(handle, SB_HORZ, &info, TRUE);
  }
}

void scrollSideways(HWND handle, MultiLineState &state, long long left) {
  // The leftmost scroll is cut so the widest line's end meets the right edge: widest 500 and inner
  // width 198 allow at most 303; a line narrower than the box allows only 0.
  const int first =
      static_cast<int>(std::clamp<long long>(left, 0, std::max(0, state.widest + 1 - innerWidth(handle))));
  if (first != state.left) {
    state.left = first;
    InvalidateRect(handle, nullptr, TRUE);
  }
  updateScrollBar(handle, state);
}

// Scrolls so that `line` is the first visible one, as far as the text reaches.
void scrollTo(HWND handle, MultiLineState &state, long long line) {
  // last lets the final line sit on the bottom row: 50 lines with 20 visible give 30, and fewer
  // lines than rows give 0; the long long argument lets callers add offsets before clamping.
  const int last = std::max(0, lineCount(state) - visibleLines(handle, state));
  const int first = static_cast<int>(std::clamp<long long>(line, 0, last));
  if (first != state.firstLine) {
    state.firstLine = first;
    InvalidateRect(handle, nullptr, TRUE);
  }
  // The bar is updated even when the position stays, because the range or page may have changed.
  updateScrollBar(handle, state);
}

// The caret line goes to the top row when above the view and to the bottom row when below it.
void scrollCaretIntoView(HWND handle, MultiLineState &state) {
  const int caretLine = lineOf(state, state.selectionEnd);
  const int visible = visibleLines(handle, state);
  if (caretLine < state.firstLine)
    scrollTo(handle, state, caretLine);
  else if (caretLine >= state.firstLine + visible)
    scrollTo(handle, state, caretLine - visible + 1);
  // Wrapped text never scrolls sideways.
  if (state.wraps) return;
  const int start = state.lineStarts[static_cast<size_t>(caretLine)];
  // The caret's x comes from the cached advances, measured from its line's start, not from a DC.
  const int caretX = textAdvance(state.advances, textOf(handle).c_str() + start, state.selectionEnd - start);
  const int inner = innerWidth(handle);
  if (caretX < state.left)
    scrollSideways(handle, state, caretX);
  else if (caretX >= state.left + inner)
    scrollSideways(handle, state, caretX - inner + 1);
}

// A new width or font lays the lines out again.
void relayout(HWND handle, MultiLineState &state) {
  // Lines are laid out first, so that scrollTo and scrollSideways clamp the old positions into the
  // new ranges.
  findLines(handle, state);
  scrollTo(handle, state, state.firstLine);
  scrollSideways(handle, state, state.left);
  InvalidateRect(handle, nullptr, TRUE);
}

void setSelection(HWND handle, MultiLineState &state, int start, int end) {
  const int length = static_cast<int>(textOf(handle).size());
  // Any negative or past-the-end position becomes the end, and a start of -1 keeps the caret and
  // drops the anchor.
  auto clamp = [&](int value) { return value < 0 || value > length ? length : value; };
  if (start == -1) {
    state.selectionStart = state.selectionEnd;
  } else {
    state.selectionStart = clamp(start);
    state.selectionEnd = clamp(end);
  }
  InvalidateRect(handle, nullptr, TRUE);
}

void replaceSelection(HWND handle, MultiLineState &state, std::string insert) {
  std::string &text = textOf(handle);
  const int size = static_cast<int>(text.size());
  const int from = std::min({state.selectionStart, state.selectionEnd, size});
  const int to = std::min(std::max(state.selectionStart, state.selectionEnd), size);
  // room is the limit minus what stays after the selection goes: limit 10, text 8, selection 2
  // give 4, so inserting "abcdef" keeps "abcd" and sends EN_MAXTEXT.
  const int room = state.limit - (size - (to - from));
  const bool fits = static_cast<int>(insert.size()) <= room;
  if (!fits) insert.resize(room > 0 ? static_cast<size_t>(room) : 0);
  const bool changed = !insert.empty() || to > from;
  text.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), insert);
  state.selectionStart = state.selectionEnd = from + static_cast<int>(insert.size());
  if (changed) {
    // Lines are rebuilt before the scroll bar and caret scrolling run, since both read lineStarts
    // and would otherwise use the old layout.
    findLines(handle, state);
    state.modified = true;
    updateScrollBar(handle, state);
    scrollCaretIntoView(handle, state);
    InvalidateRect(handle, nullptr, TRUE);
    notifyParent(handle, EN_UPDATE);
    notifyParent(handle, EN_CHANGE);
  }
  if (!fits) notifyParent(handle, EN_MAXTEXT);
}

// WM_COPY, WM_CUT, WM_PASTE and WM_CLEAR.
void clipboardCommand(HWND handle, MultiLineState &state, UINT message) {
  const std::string &text = textOf(handle);
  const int size = static_cast<int>(text.size());
  const int from = std::min({state.selectionStart, state.selectionEnd, size});
  const int to = std::min(std::max(state.selectionStart, state.selectionEnd), size);
  // No selection or a failed copy ends copy and cut, so a cut deletes nothing it could not copy;
  // there is no password check here.
  if ((message == WM_COPY || message == WM_CUT) &&
      (to == from ||
       !copyTextToClipboard(handle, text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)))))
    return;
  if (windowStyle(handle) & ES_READONLY) return;
  std::string pasted;
  if (message == WM_CUT || message == WM_CLEAR)
    replaceSelection(handle, state, "");
  else if (message == WM_PASTE && clipboardText(handle, &pasted))
    replaceSelection(handle, state, pasted);
}

void typeCharacter(HWND handle, MultiLineState &state, char character) {
  if (windowStyle(handle) & ES_READONLY) return;
  const std::string &text = textOf(handle);
  if (character == '\b') {
    // With no selection, backspace selects one character back, or both bytes of a CR LF: caret 5
    // in "abc\r\n" gives start 4, then "\r\n" at 3 moves it to 3.
    if (state.selectionStart == state.selectionEnd && state.selectionEnd > 0) {
      state.selectionStart = state.selectionEnd - 1;
      // A line break goes as a whole.
      if (state.selectionStart > 0 && text.compare(static_cast<size_t>(state.selectionStart) - 1, 2, "\r\n") == 0)
        --state.selectionStart;
    }
    replaceSelection(handle, state, "");
  } else if (character == '\r' || character == '\n') {
    replaceSelection(handle, state, "\r\n");
  } else if (static_cast<unsigned char>(character) >= 32) {
    replaceSelection(handle, state, std::string(1, character));
  }
}

void pressKey(HWND handle, MultiLineState &state, WPARAM key) {
  if (UINT command = clipboardMessageOfKey(key)) {
    clipboardCommand(handle, state, command);
    return;
  }
  const std::string &text = textOf(handle);
  const int length = static_cast<int>(text.size());
  const int line = lineOf(state, state.selectionEnd);
  // The column is the caret's byte offset from its line's start, carried over by vertical moves.
  const int column = state.selectionEnd - state.lineStarts[static_cast<size_t>(line)];
  // The target line is cut to the existing lines and the column to that line's length: moving down
  // from column 10 into a 4-character line lands at its end.
  auto onLine = [&](int target) {
    target = std::clamp(target, 0, lineCount(state) - 1);
    return state.lineStarts[static_cast<size_t>(target)] + std::min(column, lineLength(handle, state, target));
  };
  int caret = state.selectionEnd;
  switch (key) {
    case VK_LEFT:
      caret = std::max(caret - 1, 0);
      // Stepping left onto the LF of a CR LF goes on to before the CR: caret 5 in "abc\r\nx" gives
      // 4, then "\r\n" at 3 gives 3.
      if (caret > 0 && text.compare(static_cast<size_t>(caret) - 1, 2, "\r\n") == 0) --caret;
      break;
    case VK_RIGHT:
      // Right skips a CR LF as a whole and otherwise moves one character, stopping at the end.
      caret = text.compare(static_cast<size_t>(caret), 2, "\r\n") == 0 ? caret + 2 : std::min(caret + 1, length);
      break;
    case VK_HOME: caret = state.lineStarts[static_cast<size_t>(line)]; break;
    case VK_END: caret = state.lineStarts[static_cast<size_t>(line)] + lineLength(handle, state, line); break;
    case VK_UP: caret = onLine(line - 1); break;
    case VK_DOWN: caret = onLine(line + 1); break;
    // Page Up and Page Down move by the number of visible lines and keep the column.
    case VK_PRIOR: caret = onLine(line - visibleLines(handle, state)); break;
    case VK_NEXT: caret = onLine(line + visibleLines(handle, state)); break;
    case VK_DELETE:
      if (windowStyle(handle) & ES_READONLY) return;
      // With no selection, Delete takes one character, or both bytes of a CR LF.
      if (state.selectionStart == state.selectionEnd)
        state.selectionEnd =
            text.compare(static_cast<size_t>(caret), 2, "\r\n") == 0 ? caret + 2 : std::min(caret + 1, length);
      replaceSelection(handle, state, "");
      return;
    default: return;
  }
  // With Shift the selection grows or shrinks from its anchor.
  setSelection(handle, state, keyHeld(VK_SHIFT) ? state.selectionStart : caret, caret);
  // setSelection only repaints, so the caret is scrolled into view separately after each move.
  scrollCaretIntoView(handle, state);
}

// Measures the first count characters in the DC's font; paint and positionAt use this, while
// scrollCaretIntoView uses the cached advances.
int widthOf(HDC dc, const char *text, int count) {
  SIZE size{};
  if (count > 0) GetTextExtentPoint32A(dc, text, count, &size);
  return size.cx;
}

void paint(HWND handle, MultiLineState &state) {
  ControlPaint painting(handle, state.font);
  HDC dc = painting.dc;
  if (dc == nullptr) return;
  const DWORD style = windowStyle(handle);
  const bool gray = (style & ES_READONLY) || !IsWindowEnabled(handle);
  FillRect(dc, &painting.client, parentBrush(handle, dc, gray ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT));
  if (!IsWindowEnabled(handle)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  // The normal text colour is kept so it can be restored after each line's highlighted part.
  const COLORREF textColour = GetTextColor(dc);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  const int height = std::max<int>(1, metrics.tmHeight);
  const std::string &text = textOf(handle);
  const int from = std::min(state.selectionStart, state.selectionEnd),
            to = std::max(state.selectionStart, state.selectionEnd);
  // Rows round up so a partly visible last row is painted: a client 100 pixels high with lines of
  // 16 gives 7 rows.
  const int rows = (painting.client.bottom - painting.client.top + height - 1) / height;
  // The 1-pixel margin minus the sideways scroll, so scrolled text starts left of the box.
  const int left = 1 - state.left;
  for (int row = 0; row < rows && state.firstLine + row < lineCount(state); ++row) {
    const int line = state.firstLine + row;
    const int start = state.lineStarts[static_cast<size_t>(line)];
    const int length = lineLength(handle, state, line);
    const char *characters = text.c_str() + start;
    const int y = row * height;
    TextOutA(dc, left, y, characters, length);
    // The selection is cut to this line's characters without its CR LF, so a selection across
    // lines highlights each line's part.
    const int selectedFrom = std::max(from, start), selectedTo = std::min(to, start + length);
    if (state.focused && selectedTo > selectedFrom) {
      const int x0 = left + widthOf(dc, characters, selectedFrom - start);
      RECT highlight{x0, y, left + widthOf(dc, characters, selectedTo - start), y + height};
      FillRect(dc, &highlight, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      TextOutA(dc, x0, y, text.c_str() + selectedFrom, selectedTo - selectedFrom);
      SetTextColor(dc, textColour);
    }
    // At a wrap point the caret's offset is the next line's start, so lineOf draws it at the start
    // of that line.
    if (state.focused && !state.caretHidden && lineOf(state, state.selectionEnd) == line) {
      const int x = left + widthOf(dc, characters, state.selectionEnd - start);
      RECT caret{x, y, x + 1, y + height};
      FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
  }
}

// The character position nearest to a point of the client area.
int positionAt(HWND handle, MultiLineState &state, int x, int y) {
  // x becomes a pixel offset within the unscrolled line.
  x += state.left;
  // The row under y counts from the first visible line; y above the box gives that line and y
  // below the text the last line.
  const int line = std::clamp(state.firstLine + std::max(y, 0) / lineHeight(handle, state), 0, lineCount(state) - 1);
  const int start = state.lineStarts[static_cast<size_t>(line)];
  const int length = lineLength(handle, state, line);
  const char *characters = textOf(handle).c_str() + start;
  HDC dc = GetDC(handle);
  HGDIOBJ old = SelectObject(dc, fontOrDefault(state.font));
  int column = length;
  for (int i = 0; i < length; ++i) {
    // The first character whose midpoint, plus the 1-pixel margin, lies right of x is chosen; past
    // all of them the line's end.
    if (x < 1 + (widthOf(dc, characters, i) + widthOf(dc, characters, i + 1)) / 2) {
      column = i;
      break;
    }
  }
  SelectObject(dc, old);
  ReleaseDC(handle, dc);
  return start + column;
}

// -1 means the caret's line.
int lineArgument(const MultiLineState &state, WPARAM wParam) {
  const int line = static_cast<int>(wParam);
  return line == -1 ? lineOf(state, state.selectionEnd) : line;
}

}  // namespace

LRESULT CALLBACK MultiLineEditProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  MultiLineState &state = controlState<MultiLineState>(handle);
  switch (message) {
    case WM_GETDLGCODE: {
      // Enter starts a new line only where the style asks; otherwise the dialog presses its default button.
      const bool takesEnter = wParam == VK_RETURN && (windowStyle(handle) & ES_WANTRETURN);
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | (takesEnter ? DLGC_WANTMESSAGE : 0);
    }
    case WM_CREATE: {
      const DWORD style = windowStyle(handle);
      state.verticalBar = (style & WS_VSCROLL) != 0;
      state.horizontalBar = (style & WS_HSCROLL) != 0;
      // Wrapping is decided from the style once, when the window is created.
      state.wraps = !(style & (ES_AUTOHSCROLL | WS_HSCROLL));
      findLines(handle, state);
      updateScrollBar(handle, state);
      return DefWindowProcA(handle, message, wParam, lParam);
    }
    case WM_SIZE: relayout(handle, state); return 0;
    case WM_SETFONT:
      state.font = reinterpret_cast<HFONT>(wParam);
      // Clearing advancesKnown makes findLines measure the new font before the lines are laid out
      // again.
      state.advancesKnown = false;
      relayout(handle, state);
      return 0;
    case WM_SETTEXT:
      DefWindowProcA(handle, message, wParam, lParam);
      // The default procedure stored the text first, so the layout is made from the new text
      // before positions reset to the top left.
      findLines(handle, state);
      state.selectionStart = state.selectionEnd = 0;
      state.firstLine = 0;
      state.left = 0;
      updateScrollBar(handle, state);
      state.modified = false;
      InvalidateRect(handle, nullptr, TRUE);
      notifyParent(handle, EN_UPDATE);
      notifyParent(handle, EN_CHANGE);
      return TRUE;
    case EM_GETSEL: return reportSelection(state.selectionStart, state.selectionEnd, wParam, lParam);
    case EM_SETSEL: setSelection(handle, state, static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
    case EM_REPLACESEL: replaceSelection(handle, state, lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : ""); return 0;
    case EM_LIMITTEXT:
      state.limit = wParam == 0 ? 0x7FFFFFFE : static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE));
      return 0;
    case EM_GETLIMITTEXT: return state.limit;
    case EM_GETMODIFY: return state.modified;
    case EM_SETMODIFY: state.modified = wParam != 0; return 0;
    case EM_SETREADONLY:
      SetWindowLongPtrA(handle, GWL_STYLE,
                        wParam ? (windowStyle(handle) | ES_READONLY) : (windowStyle(handle) & ~ES_READONLY));
      InvalidateRect(handle, nullptr, TRUE);
      return TRUE;
    case EM_GETLINECOUNT: return lineCount(state);
    case EM_LINEINDEX: {
      const int line = lineArgument(state, wParam);
      // A line outside the text answers -1.
      return line >= 0 && line < lineCount(state) ? state.lineStarts[static_cast<size_t>(line)] : -1;
    }
    case EM_LINELENGTH: {
      const int position = static_cast<int>(wParam);
      // A negative position asks about the caret's line.
      return lineLength(handle, state, lineOf(state, position < 0 ? state.selectionEnd : position));
    }
    case EM_LINEFROMCHAR: {
      const int position = static_cast<int>(wParam);
      return lineOf(state, position < 0 ? state.selectionEnd : position);
    }
    case EM_GETFIRSTVISIBLELINE: return state.firstLine;
    case EM_LINESCROLL:
      // lParam is a count of lines relative to the first visible one; scrollTo clamps the sum.
      scrollTo(handle, state, static_cast<long long>(state.firstLine) + static_cast<int>(lParam));
      return TRUE;
    case EM_SCROLLCARET: scrollCaretIntoView(handle, state); return TRUE;
    case WM_VSCROLL:
      scrollTo(handle, state,
               requestedScrollPosition(handle, SB_VERT, wParam, state.firstLine, 1, visibleLines(handle, state)));
      return 0;
    case WM_HSCROLL:
      scrollSideways(
          handle, state,
          requestedScrollPosition(handle, SB_HORZ, wParam, state.left, state.advances['x'], innerWidth(handle)));
      return 0;
    case EM_GETLINE: {
      const int line = static_cast<int>(wParam);
      if (lParam == 0 || line < 0 || line >= lineCount(state)) return 0;
      auto *buffer = reinterpret_cast<char *>(lParam);
      // The buffer's first WORD holds its capacity; the line's characters without its CR LF are
      // copied over it, with no terminating zero.
      const size_t room = *reinterpret_cast<WORD *>(buffer);
      const size_t copied = std::min<size_t>(room, static_cast<size_t>(lineLength(handle, state, line)));
      textOf(handle).copy(buffer, copied, static_cast<size_t>(state.lineStarts[static_cast<size_t>(line)]));
      return static_cast<LRESULT>(copied);
    }
    case WM_CHAR:
      if (UINT command = clipboardMessageOf(wParam))
        clipboardCommand(handle, state, command);
      else
        typeCharacter(handle, state, static_cast<char>(wParam));
      return 0;
    case WM_COPY:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR: clipboardCommand(handle, state, message); return 0;
    case WM_KEYDOWN: pressKey(handle, state, wParam); return 0;
    case WM_LBUTTONDOWN: SetFocus(handle); [[fallthrough]];
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
      int anchor = 0, caret = 0;
      auto under = [&] {
        return positionAt(handle, state, static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
      };
      // The hit test is passed as a callable, and the selection changes only when followMouse
      // returns true.
      if (followMouse(message, wParam, state, under, &anchor, &caret)) setSelection(handle, state, anchor, caret);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: editFocusChanged(handle, state, message == WM_SETFOCUS); return 0;
    case WM_PAINT: paint(handle, state); return 0;
    default: {
      LRESULT result;
      if (commonControlMessage(handle, message, wParam, lParam, state.font, &result)) return result;
      return DefWindowProcA(handle, message, wParam, lParam);
    }
  }
}

}  // namespace winlayer::user32
