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
  LRESULT brush = parent != nullptr ? SendMessageA(parent, message, reinterpret_cast<WPARAM>(dc),
                                                   reinterpret_cast<LPARAM>(handle))
                                    : 0;
  if (brush == 0) brush = DefWindowProcA(handle, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(handle));
  return reinterpret_cast<HBRUSH>(brush);
}

inline HFONT fontOrDefault(HFONT font) {
  return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

inline std::string windowText(HWND handle) {
  WindowPtr window = windowOf(handle);
  return window ? window->text : std::string();
}

inline DWORD windowStyle(HWND handle) { return static_cast<DWORD>(GetWindowLongPtrA(handle, GWL_STYLE)); }

}  // namespace winlayer::user32

#endif
