// The dialog manager: the dialog class's default procedure and keyboard
// navigation (Tab between tab stops, arrows within a group, Enter for the
// default button, Escape for IDCANCEL).
#include <algorithm>

#include "controls.h"
#include "dialog.h"
#include "menu.h"

namespace winlayer::user32 {
namespace {

bool usable(HWND control) {
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(control, GWL_STYLE));
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

DWORD styleOf(HWND control) { return static_cast<DWORD>(GetWindowLongPtrA(control, GWL_STYLE)); }

int defaultId(HWND dialog) {
  LRESULT result = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  return HIWORD(result) == DC_HASDEFID ? LOWORD(result) : IDOK;
}

void pressButton(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (button != nullptr && !IsWindowEnabled(button)) return;
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

INT_PTR callDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, bool *handled) {
  auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
  *handled = false;
  if (procedure == nullptr) return 0;
  SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
  INT_PTR result = procedure(dialog, message, wParam, lParam);
  *handled = result != 0;
  return result;
}

bool isLetterOrDigit(WPARAM key) { return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'); }

}  // namespace

bool dialogKeyDown(HWND dialog, HWND control, WPARAM key) {
  const LRESULT code = control != nullptr ? SendMessageA(control, WM_GETDLGCODE, key, 0) : 0;
  if (code & DLGC_WANTALLKEYS) return false;
  const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  const bool withControl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  if (isLetterOrDigit(key) && !withControl && (alt || !(code & DLGC_WANTCHARS))) {
    // With Alt the letter is never typed, even when no control marks it.
    return dialogMnemonic(dialog, control, static_cast<char>(key)) || alt;
  }
  switch (key) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      const bool backwards = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
      focusDialogControl(dialog, GetNextDlgTabItem(dialog, control, backwards));
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (code & DLGC_WANTARROWS) return false;
      HWND next = GetNextDlgGroupItem(dialog, control, key == VK_LEFT || key == VK_UP);
      if (next == nullptr || next == control) return true;
      focusDialogControl(dialog, next);
      if ((SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) &&
          (styleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
        SendMessageA(next, BM_CLICK, 0, 0);
      return true;
    }
    case VK_RETURN: {
      if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        pressButton(dialog, GetDlgCtrlID(control));
      } else {
        pressButton(dialog, defaultId(dialog));
      }
      return true;
    }
    case VK_ESCAPE: {
      DialogEndCause cause(dialog, "Escape");
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      return true;
    }
    default: return false;
  }
}

LRESULT CALLBACK DialogClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefDlgProcA(window, message, wParam, lParam);
}

}  // namespace winlayer::user32

using namespace winlayer::user32;

LRESULT WINAPI DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled = false;
  const INT_PTR result = callDialogProcedure(dialog, message, wParam, lParam, &handled);
  if (handled) {
    switch (message) {
      case WM_CTLCOLORMSGBOX:
      case WM_CTLCOLOREDIT:
      case WM_CTLCOLORLISTBOX:
      case WM_CTLCOLORBTN:
      case WM_CTLCOLORDLG:
      case WM_CTLCOLORSCROLLBAR:
      case WM_CTLCOLORSTATIC:
      case WM_INITDIALOG: return result;
      default: return GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
    }
  }
  DialogState *state = dialogStateOf(dialog);
  switch (message) {
    case WM_CLOSE:
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      return 0;
    case DM_GETDEFID:
      for (HWND child : childrenOf(dialog))
        if (SendMessageA(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
          return MAKELONG(GetDlgCtrlID(child), DC_HASDEFID);
      return 0;
    case DM_SETDEFID:
      for (HWND child : childrenOf(dialog)) {
        const LRESULT code = SendMessageA(child, WM_GETDLGCODE, 0, 0);
        const bool wanted = GetDlgCtrlID(child) == static_cast<int>(wParam);
        if ((code & DLGC_DEFPUSHBUTTON) && !wanted) SendMessageA(child, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        if ((code & DLGC_UNDEFPUSHBUTTON) && wanted) SendMessageA(child, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
      }
      return TRUE;
    case WM_NEXTDLGCTL: {
      HWND next = lParam ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
      focusDialogControl(dialog, next);
      return 0;
    }
    case WM_ACTIVATE:
      if (state != nullptr && LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (IsChild(dialog, focus)) state->focusBeforeDeactivation = focus;
        return 0;
      }
      if (state != nullptr && state->focusBeforeDeactivation != nullptr && IsWindow(state->focusBeforeDeactivation)) {
        SetFocus(state->focusBeforeDeactivation);
        return 0;
      }
      if (!IsChild(dialog, GetFocus())) {
        HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
        if (first != nullptr) focusDialogControl(dialog, first);
      }
      return 0;
    case WM_SETFOCUS: {
      HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
      if (first != nullptr) focusDialogControl(dialog, first);
      return 0;
    }
    case WM_SETFONT:
      if (state != nullptr) state->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT: return state != nullptr ? reinterpret_cast<LRESULT>(state->font) : 0;
    case WM_NCDESTROY:
      if (state != nullptr && state->ownsFont) {
        DeleteObject(state->font);
        state->ownsFont = false;
      }
      return DefWindowProcA(dialog, message, wParam, lParam);
    default: return DefWindowProcA(dialog, message, wParam, lParam);
  }
}

BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG message) {
  if (message == nullptr || dialog == nullptr) return FALSE;
  if (message->hwnd != dialog && !IsChild(dialog, message->hwnd)) return FALSE;
  if (menuTakesMessage(*message)) return TRUE;
  if (message->message == WM_KEYDOWN && dialogKeyDown(dialog, message->hwnd, message->wParam)) return TRUE;
  // Alt with a letter comes as a system key.
  if (message->message == WM_SYSKEYDOWN && isLetterOrDigit(message->wParam)) {
    dialogMnemonic(dialog, message->hwnd, static_cast<char>(message->wParam));
    return TRUE;
  }
  TranslateMessage(message);
  DispatchMessageA(message);
  return TRUE;
}

HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  // A window inside a control (the edit field of a combo box) stands for that control.
  while (control != nullptr && GetParent(control) != dialog && IsChild(dialog, control)) control = GetParent(control);
  std::vector<HWND> children = childrenOf(dialog);
  if (children.empty()) return nullptr;
  if (previous) std::reverse(children.begin(), children.end());
  auto at = std::find(children.begin(), children.end(), control);
  const size_t start = at == children.end() ? children.size() - 1 : static_cast<size_t>(at - children.begin());
  for (size_t step = 1; step <= children.size(); ++step) {
    HWND candidate = children[(start + step) % children.size()];
    if ((styleOf(candidate) & WS_TABSTOP) && usable(candidate)) return candidate;
  }
  return control;
}

HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> children = childrenOf(dialog);
  auto at = std::find(children.begin(), children.end(), control);
  if (at == children.end()) return nullptr;
  // The group runs from the last WS_GROUP at or before the control to the next WS_GROUP.
  size_t first = static_cast<size_t>(at - children.begin());
  while (first > 0 && !(styleOf(children[first]) & WS_GROUP)) --first;
  size_t end = first + 1;
  while (end < children.size() && !(styleOf(children[end]) & WS_GROUP)) ++end;
  std::vector<HWND> group(children.begin() + static_cast<long>(first), children.begin() + static_cast<long>(end));
  if (previous) std::reverse(group.begin(), group.end());
  auto mine = std::find(group.begin(), group.end(), control);
  const size_t index = static_cast<size_t>(mine - group.begin());
  for (size_t step = 1; step <= group.size(); ++step) {
    HWND candidate = group[(index + step) % group.size()];
    if (usable(candidate)) return candidate;
  }
  return control;
}
