// The built-in window classes: each control is a class with its own window
// procedure, listed in one table so that a new control is one more entry.
#ifndef WINLAYER_USER32_CONTROLS_H
#define WINLAYER_USER32_CONTROLS_H

#include <windows.h>

#include <string>
#include <vector>

namespace winlayer::user32 {

struct SystemClass {
  const char *name;
  WNDPROC procedure;
  UINT style;
  int windowExtra;
  HBRUSH background;
  ATOM atom;  // 0: any
};

const std::vector<SystemClass> &systemClasses();

// The class named by a template's ordinal (0x80 Button ... 0x85 ComboBox).
const char *classOfOrdinal(WORD ordinal);

LRESULT CALLBACK ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MultiLineEditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboEditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK DialogClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A click about to reach `target`: open drop-down lists elsewhere close.
void closeDropDownsOutside(HWND target);

// The clipboard's text for the edit controls: copies `text` as CF_TEXT, or
// reads the CF_TEXT there is; false when the clipboard is busy or has none.
bool copyTextToClipboard(HWND owner, const std::string &text);
bool clipboardText(HWND owner, std::string *text);

// Ctrl+C, Ctrl+X and Ctrl+V as they arrive in WM_CHAR: the clipboard message
// they stand for, or 0.
inline UINT clipboardMessageOf(WPARAM character) {
  switch (character) {
    case 0x03: return WM_COPY;
    case 0x18: return WM_CUT;
    case 0x16: return WM_PASTE;
    default: return 0;
  }
}

// Whether a key is held down now, as GetKeyState reports it.
inline bool keyHeld(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Shift+Del, Ctrl+Ins and Shift+Ins as they arrive in WM_KEYDOWN: the
// clipboard message they stand for, or 0.
inline UINT clipboardMessageOfKey(WPARAM key) {
  if (key == VK_DELETE) return keyHeld(VK_SHIFT) ? WM_CUT : 0;
  if (key == VK_INSERT) return keyHeld(VK_CONTROL) ? WM_COPY : keyHeld(VK_SHIFT) ? WM_PASTE : 0;
  return 0;
}

constexpr ATOM kDialogClassAtom = 0x8002;  // "#32770"

}  // namespace winlayer::user32

#endif
