// Helpers shared by the built-in controls: per-control state, notifications
// to the parent and the text font.
#ifndef WINLAYER_USER32_CONTROL_COMMON_H
#define WINLAYER_USER32_CONTROL_COMMON_H

#include <memory>

#include "window.h"

namespace winlayer::user32 {

// The state record of a control, made on first use and dropped with the window.
template <typename State>
State &controlState(HWND handle) {
  WindowPtr window = windowOf(handle);
  static State detached;  // for a handle that is already gone
  if (!window) return detached = State{};
  if (!window->control) window->control = std::make_shared<State>();
  return *static_cast<State *>(window->control.get());
}

inline int controlId(HWND handle) { return static_cast<int>(GetWindowLongPtrA(handle, GWLP_ID)); }

inline void notifyParent(HWND handle, WORD code) {
  HWND parent = GetParent(handle);
  if (parent != nullptr)
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(controlId(handle), code), reinterpret_cast<LPARAM>(handle));
}

// The brush the parent chooses for a control (WM_CTLCOLOR...), which also sets the DC's colours.
inline HBRUSH parentBrush(HWND handle, HDC dc, UINT message) {
  HWND parent = GetParent(handle);
  LRESULT brush = parent != nullptr
                      ? SendMessageA(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(handle))
                      : 0;
  if (brush == 0)
    brush = DefWindowProcA(handle, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(handle));
  return reinterpret_cast<HBRUSH>(brush);
}

inline HFONT fontOrDefault(HFONT font) {
  return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The height of one line of text in the font, and how many whole lines
// (at least one) the client area shows.
inline int textLineHeight(HWND handle, HFONT font) {
  HDC dc = GetDC(handle);
  HGDIOBJ old = SelectObject(dc, fontOrDefault(font));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(handle, dc);
  return metrics.tmHeight > 1 ? static_cast<int>(metrics.tmHeight) : 1;
}

inline int visibleTextLines(HWND handle, HFONT font) {
  RECT client{};
  GetClientRect(handle, &client);
  const int lines = static_cast<int>(client.bottom - client.top) / textLineHeight(handle, font);
  return lines > 1 ? lines : 1;
}

// EM_GETSEL: the selection's ends, lower first, through the pointers given and as the result.
inline LRESULT reportSelection(int start, int end, WPARAM wParam, LPARAM lParam) {
  const DWORD from = static_cast<DWORD>(start < end ? start : end);
  const DWORD to = static_cast<DWORD>(start < end ? end : start);
  if (wParam != 0) *reinterpret_cast<DWORD *>(wParam) = from;
  if (lParam != 0) *reinterpret_cast<DWORD *>(lParam) = to;
  return MAKELRESULT(from, to);
}

// The edit controls' mouse selection: a press places the caret (with Shift
// it moves the far end from the anchor), a move with the button held since a
// press here drags the far end, a release ends the drag. `positionAt` gives
// the character under the pointer; true when the selection is to become
// [*anchor, *caret].
template <typename State, typename PositionAt>
bool followMouse(UINT message, WPARAM wParam, State &state, PositionAt positionAt, int *anchor, int *caret) {
  switch (message) {
    case WM_LBUTTONDOWN:
      *caret = positionAt();
      *anchor = (wParam & MK_SHIFT) ? state.selectionStart : *caret;
      state.dragging = true;
      return true;
    case WM_MOUSEMOVE:
      if (!state.dragging || !(wParam & MK_LBUTTON)) return false;
      *anchor = state.selectionStart;
      *caret = positionAt();
      return true;
    default:  // WM_LBUTTONUP
      state.dragging = false;
      return false;
  }
}

constexpr UINT_PTR kCaretBlinkTimer = 0xCA7E;

// The caret of a focused edit control shows and hides in turn.
template <typename State>
void CALLBACK blinkCaret(HWND handle, UINT, UINT_PTR, DWORD) {
  State &state = controlState<State>(handle);
  state.caretHidden = !state.caretHidden;
  InvalidateRect(handle, nullptr, FALSE);
}

// An edit control gaining or losing the focus: repainted, the parent told.
template <typename State>
void editFocusChanged(HWND handle, State &state, bool focused) {
  state.focused = focused;
  state.caretHidden = false;
  if (focused)
    SetTimer(handle, kCaretBlinkTimer, GetCaretBlinkTime(), blinkCaret<State>);
  else
    KillTimer(handle, kCaretBlinkTimer);
  if (!focused) state.dragging = false;
  InvalidateRect(handle, nullptr, TRUE);
  notifyParent(handle, focused ? EN_SETFOCUS : EN_KILLFOCUS);
}

inline std::string windowText(HWND handle) {
  WindowPtr window = windowOf(handle);
  return window ? window->text : std::string();
}

inline DWORD windowStyle(HWND handle) { return static_cast<DWORD>(GetWindowLongPtrA(handle, GWL_STYLE)); }

// Messages that every built-in control answers alike: a new font, text or
// enabled state repaints it, and its painting covers the background itself.
// Returns false for other messages.
inline bool commonControlMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, HFONT &font,
                                 LRESULT *result) {
  *result = 0;
  switch (message) {
    case WM_SETFONT:
      font = reinterpret_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(handle, nullptr, TRUE);
      return true;
    case WM_GETFONT: *result = reinterpret_cast<LRESULT>(font); return true;
    case WM_SETTEXT:
      *result = DefWindowProcA(handle, message, wParam, lParam);
      InvalidateRect(handle, nullptr, TRUE);
      return true;
    case WM_ENABLE: InvalidateRect(handle, nullptr, TRUE); return true;
    case WM_ERASEBKGND: *result = 1; return true;
    default: return false;
  }
}

// A control's painting: BeginPaint with the client rectangle and the
// control's font selected, undone when it goes out of scope.
class ControlPaint {
 public:
  ControlPaint(HWND handle, HFONT font) : handle_(handle) {
    dc = BeginPaint(handle, &paint_);
    GetClientRect(handle, &client);
    if (dc != nullptr) {
      oldFont_ = SelectObject(dc, fontOrDefault(font));
      SetBkMode(dc, TRANSPARENT);
    }
  }
  ~ControlPaint() {
    if (dc != nullptr) SelectObject(dc, oldFont_);
    EndPaint(handle_, &paint_);
  }
  ControlPaint(const ControlPaint &) = delete;
  ControlPaint &operator=(const ControlPaint &) = delete;
  HDC dc = nullptr;
  RECT client{};

 private:
  HWND handle_;
  PAINTSTRUCT paint_{};
  HGDIOBJ oldFont_ = nullptr;
};

}  // namespace winlayer::user32

#endif
