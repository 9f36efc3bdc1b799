// Dialog items: controls found by id, their texts and numbers, and the
// check state of buttons.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "window.h"

using namespace winlayer::user32;

HWND WINAPI GetDlgItem(HWND dialog, int id) {
  if (!checkedWindow(dialog)) return nullptr;
  for (HWND child : childrenOf(dialog))
    if (static_cast<int>(GetWindowLongPtrA(child, GWLP_ID)) == id) return child;
  SetLastError(1421);  // ERROR_CONTROL_ID_NOT_FOUND
  return nullptr;
}

int WINAPI GetDlgCtrlID(HWND window) {
  WindowPtr control = checkedWindow(window);
  if (!control || !(control->style & WS_CHILD)) return 0;
  return static_cast<int>(control->id);
}

LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control != nullptr ? SendMessageA(control, message, wParam, lParam) : 0;
}

BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  HWND control = GetDlgItem(dialog, id);
  return control != nullptr && SetWindowTextA(control, text);
}

UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
  if (buffer != nullptr && size > 0) buffer[0] = '\0';
  HWND control = GetDlgItem(dialog, id);
  return control != nullptr ? static_cast<UINT>(GetWindowTextA(control, buffer, size)) : 0;
}

BOOL WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char text[16];
  if (isSigned)
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  else
    std::snprintf(text, sizeof text, "%u", value);
  return SetDlgItemTextA(dialog, id, text);
}

// Like the platform: blanks around the number are allowed, anything else
// (letters, an empty box, a value out of range) fails and gives 0.
UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL *translated, BOOL isSigned) {
  if (translated != nullptr) *translated = FALSE;
  char text[64];
  if (GetDlgItemTextA(dialog, id, text, sizeof text) == 0) return 0;
  const char *start = text;
  while (*start == ' ') ++start;
  if (*start == '\0' || (!isSigned && *start == '-')) return 0;
  char *end = nullptr;
  errno = 0;
  const long long value = std::strtoll(start, &end, 10);
  while (end != nullptr && *end == ' ') ++end;
  if (end == start || end == nullptr || *end != '\0' || errno == ERANGE) return 0;
  if (isSigned ? (value < INT32_MIN || value > INT32_MAX) : (value < 0 || value > UINT32_MAX)) return 0;
  if (translated != nullptr) *translated = TRUE;
  return static_cast<UINT>(value);
}

BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) return FALSE;
  SendMessageA(control, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  return control != nullptr ? static_cast<UINT>(SendMessageA(control, BM_GETCHECK, 0, 0)) : 0;
}

BOOL WINAPI CheckRadioButton(HWND dialog, int first, int last, int check) {
  bool found = false;
  for (HWND child : childrenOf(dialog)) {
    const int id = static_cast<int>(GetWindowLongPtrA(child, GWLP_ID));
    if (id < first || id > last) continue;
    SendMessageA(child, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    found = found || id == check;
  }
  return found;
}
