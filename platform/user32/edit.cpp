// The edit class, single line: caret and selection, keyboard editing, a
// text limit, and EN_CHANGE / EN_MAXTEXT / focus notifications.
#include <algorithm>
#include <cctype>

#include "control_common.h"
#include "controls.h"

namespace winlayer::user32 {
namespace {

// The number of characters the text may reach until EM_LIMITTEXT sets another limit.
constexpr int kDefaultLimit = 30000;

// Per-window state reached through controlState; positions are byte offsets into the window text,
// and selectionStart is the anchor that stays put while selectionEnd moves with the caret.
struct EditState {
  int selectionStart = 0;
  int selectionEnd = 0;  // the caret
  int limit = kDefaultLimit;
  // Index of the character painted at the left edge; paint moves it until the caret fits.
  int firstVisible = 0;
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

void setSelection(HWND handle, int start, int end) {
  EditState &state = controlState<EditState>(handle);
  const int length = static_cast<int>(textOf(handle).size());
  // Any negative or past-the-end position becomes the end: with 5 characters both -3 and 9 become
  // 5.
  auto clamp = [&](int value) { return value < 0 || value > length ? length : value; };
  // A start of -1 ignores end entirely.
  if (start == -1) {
    state.selectionStart = state.selectionEnd;  // deselect, keep the caret
  } else {
    state.selectionStart = clamp(start);
    state.selectionEnd = clamp(end);
  }
  InvalidateRect(handle, nullptr, TRUE);
}

// Replaces the selection with `insert`, keeping within the limit; returns false when text had to be cut.
bool replaceSelection(HWND handle, std::string insert, bool notify) {
  EditState &state = controlState<EditState>(handle);
  std::string &text = textOf(handle);
  const DWORD style = windowStyle(handle);
  int from = std::min(state.selectionStart, state.selectionEnd);
  int to = std::max(state.selectionStart, state.selectionEnd);
  // Both ends are cut to the text length, so a selection reaching past the end replaces only what
  // exists.
  from = std::min<int>(from, static_cast<int>(text.size()));
  to = std::min<int>(to, static_cast<int>(text.size()));
  // A single line keeps only what stands before the first line break.
  insert = insert.substr(0, insert.find_first_of("\r\n"));
  // Case conversion touches only the inserted text; with both styles set, lowercase wins because
  // it runs second.
  if (style & ES_UPPERCASE)
    for (char &c : insert) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (style & ES_LOWERCASE)
    for (char &c : insert) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // room is the limit minus what stays after the selection goes: limit 10, text 8, selection 2
  // gives 10 - 6 = 4, so inserting "abcdef" keeps "abcd" and returns false.
  const int room = state.limit - (static_cast<int>(text.size()) - (to - from));
  bool fits = true;
  if (static_cast<int>(insert.size()) > room) {
    // When the text already exceeds a lowered limit, room is negative and nothing is inserted.
    insert.resize(room > 0 ? static_cast<size_t>(room) : 0);
    fits = false;
  }
  // With nothing inserted and nothing selected, no modified flag, repaint or EN_CHANGE follows,
  // though EN_MAXTEXT still can.
  const bool changed = !insert.empty() || to > from;
  text.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), insert);
  // The caret lands right after the inserted text, with nothing selected.
  state.selectionStart = state.selectionEnd = from + static_cast<int>(insert.size());
  if (changed) {
    state.modified = true;
    InvalidateRect(handle, nullptr, TRUE);
    if (notify) {
      notifyParent(handle, EN_UPDATE);
      notifyParent(handle, EN_CHANGE);
    }
  }
  if (!fits && notify) notifyParent(handle, EN_MAXTEXT);
  return fits;
}

// WM_COPY, WM_CUT, WM_PASTE and WM_CLEAR. A password is never copied out.
void clipboardCommand(HWND handle, UINT message) {
  EditState &state = controlState<EditState>(handle);
  const DWORD style = windowStyle(handle);
  const std::string &text = textOf(handle);
  const int size = static_cast<int>(text.size());
  // The ends are ordered and cut to the text length before any substring is taken.
  const int from = std::min({state.selectionStart, state.selectionEnd, size});
  const int to = std::min(std::max(state.selectionStart, state.selectionEnd), size);
  const bool password = (style & ES_PASSWORD) != 0;
  // An empty selection or the password style ends copy and cut at once, so a cut in a password box
  // deletes nothing either.
  if ((message == WM_COPY || message == WM_CUT) && (to == from || password)) return;
  if (message == WM_COPY || message == WM_CUT)
    if (!copyTextToClipboard(handle, text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)))) return;
  // The read-only check comes after the copy, so copying still works in a read-only box.
  if (style & ES_READONLY) return;
  std::string pasted;
  if (message == WM_CUT || message == WM_CLEAR)
    replaceSelection(handle, "", true);
  else if (message == WM_PASTE && clipboardText(handle, &pasted))
    replaceSelection(handle, pasted, true);
}

void typeCharacter(HWND handle, char character) {
  const DWORD style = windowStyle(handle);
  if (style & ES_READONLY) return;
  EditState &state = controlState<EditState>(handle);
  if (character == '\b') {
    // With no selection, backspace first selects the one character before the caret; at position 0
    // the empty selection makes replaceSelection change nothing.
    if (state.selectionStart == state.selectionEnd && state.selectionEnd > 0) --state.selectionStart;
    replaceSelection(handle, "", true);
    return;
  }
  // Other control characters, including Enter and Tab, are ignored.
  if (static_cast<unsigned char>(character) < 32) return;
  // ES_NUMBER filters only typed characters; pasted text goes through replaceSelection unfiltered.
  if ((style & ES_NUMBER) && !std::isdigit(static_cast<unsigned char>(character))) return;
  replaceSelection(handle, std::string(1, character), true);
}

void pressKey(HWND handle, WPARAM key) {
  // Keys that clipboardMessageOfKey maps to a clipboard message never reach the caret movement
  // below.
  if (UINT command = clipboardMessageOfKey(key)) {
    clipboardCommand(handle, command);
    return;
  }
  EditState &state = controlState<EditState>(handle);
  const int length = static_cast<int>(textOf(handle).size());
  // Movement starts from selectionEnd, the caret, wherever the anchor is.
  int caret = state.selectionEnd;
  switch (key) {
    case VK_LEFT: caret = std::max(caret - 1, 0); break;
    case VK_RIGHT: caret = std::min(caret + 1, length); break;
    case VK_HOME: caret = 0; break;
    case VK_END: caret = length; break;
    case VK_DELETE:
      if (windowStyle(handle) & ES_READONLY) return;
      // With no selection, Delete extends it one character right; at the end caret + 1 is cut to
      // the length, so nothing is removed.
      if (state.selectionStart == state.selectionEnd) state.selectionEnd = std::min(caret + 1, length);
      replaceSelection(handle, "", true);
      return;
    default: return;
  }
  // With Shift the selection grows or shrinks from its anchor.
  setSelection(handle, keyHeld(VK_SHIFT) ? state.selectionStart : caret, caret);
}

// With ES_PASSWORD one '*' stands for each character; paint and positionAt both measure this
// string, so the stars' widths decide where the caret and clicks fall.
std::string shown(HWND handle) {
  const std::string &text = textOf(handle);
  const DWORD style = windowStyle(handle);
  return (style & ES_PASSWORD) ? std::string(text.size(), '*') : text;
}

// Pixel width of characters [from, to) in the DC's current font; an empty or reversed range gives
// 0.
int widthOf(HDC dc, const std::string &text, int from, int to) {
  SIZE size{};
  if (to > from) GetTextExtentPoint32A(dc, text.c_str() + from, to - from, &size);
  return size.cx;
}

void paint(HWND handle) {
  EditState &state = controlState<EditState>(handle);
  ControlPaint painting(handle, state.font);
  HDC dc = painting.dc;
  if (dc == nullptr) return;
  RECT client = painting.client;
  const DWORD style = windowStyle(handle);
  const bool gray = (style & ES_READONLY) || !IsWindowEnabled(handle);
  // A read-only or disabled box asks its parent for static-control colours instead of edit
  // colours.
  HBRUSH background = parentBrush(handle, dc, gray ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  FillRect(dc, &client, background);
  if (!IsWindowEnabled(handle)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  const std::string text = shown(handle);
  const int length = static_cast<int>(text.size());
  // Keep the caret in view by moving the first visible character.
  const int inner = client.right - client.left - 2;
  // If the caret moved left of the first visible character, scrolling jumps back to it; then the
  // first visible character steps right one at a time while the text from it to the caret is wider
  // than inner.
  state.firstVisible = std::min(state.firstVisible, state.selectionEnd);
  while (state.firstVisible < state.selectionEnd && widthOf(dc, text, state.firstVisible, state.selectionEnd) > inner)
    ++state.firstVisible;
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  // Text is centred vertically: a client 24 pixels high and tmHeight 16 give top 4, and text
  // taller than the box starts at 0.
  const int top = std::max<int>(0, (client.bottom - metrics.tmHeight) / 2);
  const int left = 1;
  const int from = std::min(state.selectionStart, state.selectionEnd),
            to = std::max(state.selectionStart, state.selectionEnd);
  // The whole visible text is drawn first and the selection is then painted over it in highlight
  // colours.
  TextOutA(dc, left, top, text.c_str() + state.firstVisible, length - state.firstVisible);
  if (state.focused && to > from) {
    // A selection starting left of the first visible character is highlighted from the left
    // margin.
    const int x0 = left + widthOf(dc, text, state.firstVisible, std::max(from, state.firstVisible));
    const int x1 = left + widthOf(dc, text, state.firstVisible, to);
    RECT highlight{x0, top, x1, top + metrics.tmHeight};
    FillRect(dc, &highlight, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    const int visibleFrom = std::max(from, state.firstVisible);
    TextOutA(dc, x0, top, text.c_str() + visibleFrom, to - visibleFrom);
  }
  if (state.focused && !state.caretHidden) {
    const int x = left + widthOf(dc, text, state.firstVisible, state.selectionEnd);
    RECT caret{x, top, x + 1, top + metrics.tmHeight};
    FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
  }
}

// The character position nearest to a point of the client area.
int positionAt(HWND handle, int x) {
  EditState &state = controlState<EditState>(handle);
  const std::string text = shown(handle);
  HDC dc = GetDC(handle);
  HGDIOBJ oldFont = SelectObject(dc, fontOrDefault(state.font));
  int position = static_cast<int>(text.size());
  for (int i = state.firstVisible; i < static_cast<int>(text.size()); ++i) {
    const int middle =
        1 + (widthOf(dc, text, state.firstVisible, i) + widthOf(dc, text, state.firstVisible, i + 1)) / 2;
    if (x < middle) {
      position = i;
      break;
    }
  }
  SelectObject(dc, oldFont);
  ReleaseDC(handle, dc);
  return position;
}

}  // namespace

// Every message of a multi-line box goes to MultiLineEditProcedure, so EditState serves only
// single-line boxes.
LRESULT CALLBACK EditProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  if (windowStyle(handle) & ES_MULTILINE) return MultiLineEditProcedure(handle, message, wParam, lParam);
  EditState &state = controlState<EditState>(handle);
  switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT: {
      // The default procedure stores the new text first, so the positions reset below refer to it.
      DefWindowProcA(handle, message, wParam, lParam);
      state.selectionStart = state.selectionEnd = 0;
      state.firstVisible = 0;
      // The modified flag is cleared, yet EN_UPDATE and EN_CHANGE are still sent.
      state.modified = false;
      InvalidateRect(handle, nullptr, TRUE);
      notifyParent(handle, EN_UPDATE);
      notifyParent(handle, EN_CHANGE);
      return TRUE;
    }
    case EM_GETSEL: return reportSelection(state.selectionStart, state.selectionEnd, wParam, lParam);
    case EM_SETSEL: setSelection(handle, static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
    case EM_REPLACESEL: replaceSelection(handle, lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "", true); return 0;
    case EM_LIMITTEXT:
      // 0 asks for the largest limit, and any value is cut to 0x7FFFFFFE.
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
    // The line queries answer as for one line starting at offset 0.
    case EM_GETLINECOUNT: return 1;
    case EM_LINEINDEX: return 0;
    case EM_LINELENGTH: return static_cast<LRESULT>(textOf(handle).size());
    case EM_LINEFROMCHAR: return 0;
    case EM_GETFIRSTVISIBLELINE: return 0;
    case EM_LINESCROLL: return FALSE;  // a single line does not scroll vertically
    case EM_SCROLLCARET: InvalidateRect(handle, nullptr, TRUE); return TRUE;
    case EM_GETLINE: {
      if (lParam == 0) return 0;
      auto *buffer = reinterpret_cast<char *>(lParam);
      // The buffer's first WORD holds its capacity in characters; the copy overwrites that word
      // and adds no terminating zero.
      const size_t room = *reinterpret_cast<WORD *>(buffer);
      const std::string &text = textOf(handle);
      const size_t copied = std::min(room, text.size());
      text.copy(buffer, copied);
      return static_cast<LRESULT>(copied);
    }
    case WM_CHAR:
      if (UINT command = clipboardMessageOf(wParam))
        clipboardCommand(handle, command);
      else
        typeCharacter(handle, static_cast<char>(wParam));
      return 0;
    case WM_COPY:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR: clipboardCommand(handle, message); return 0;
    case WM_KEYDOWN: pressKey(handle, wParam); return 0;
    // A click takes the focus first and then is handled like a move or release.
    case WM_LBUTTONDOWN: SetFocus(handle); [[fallthrough]];
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
      int anchor = 0, caret = 0;
      auto under = [&] { return positionAt(handle, static_cast<SHORT>(LOWORD(lParam))); };
      // The hit test is passed as a callable rather than a position, and the selection changes
      // only when followMouse returns true.
      if (followMouse(message, wParam, state, under, &anchor, &caret)) setSelection(handle, anchor, caret);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: editFocusChanged(handle, state, message == WM_SETFOCUS); return 0;
    case WM_PAINT: paint(handle); return 0;
    default: {
      LRESULT result;
      // Messages not handled here may be answered by commonControlMessage, which gets the font;
      // otherwise the default procedure takes them.
      if (commonControlMessage(handle, message, wParam, lParam, state.font, &result)) return result;
      return DefWindowProcA(handle, message, wParam, lParam);
    }
  }
}

}  // namespace winlayer::user32
