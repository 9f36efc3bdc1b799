// The built-in window classes: each control is a class with its own window
// procedure, listed in one table so that a new control is one more entry.
#ifndef WINLAYER_USER32_CONTROLS_H
#define WINLAYER_USER32_CONTROLS_H

#include <windows.h>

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

constexpr ATOM kDialogClassAtom = 0x8002;  // "#32770"

}  // namespace winlayer::user32

#endif
