// Mnemonics of a dialog: the letter marked with '&' in a control's text (or
// in the label before it) moves the focus there, and presses buttons.
#include <algorithm>
#include <cctype>

#include "control_common.h"
#include "controls.h"
#include "dialog.h"
#include "menu.h"

namespace winlayer::user32 {
namespace {

DWORD styleOf(HWND control) { return static_cast<DWORD>(GetWindowLongPtrA(control, GWL_STYLE)); }

bool usable(HWND control) {
  const DWORD style = styleOf(control);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

bool marks(HWND control, char letter) {
  const LRESULT code = SendMessageA(control, WM_GETDLGCODE, 0, 0);
  // A static text without prefixes shows '&' as itself.
  if ((code & DLGC_STATIC) && (styleOf(control) & SS_NOPREFIX)) return false;
  return mnemonicOf(windowText(control)) == letter;
}

void act(HWND dialog, HWND control) {
  const LRESULT code = SendMessageA(control, WM_GETDLGCODE, 0, 0);
  if (code & DLGC_STATIC) {
    // A label or group box stands for the control after it.
    HWND next = GetNextDlgTabItem(dialog, control, FALSE);
    if (next != nullptr && next != control) focusDialogControl(dialog, next);
    return;
  }
  if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    SendMessageA(control, BM_CLICK, 0, 0);
    return;
  }
  focusDialogControl(dialog, control);
  if (code & DLGC_BUTTON) SendMessageA(control, BM_CLICK, 0, 0);
}

}  // namespace

bool dialogMnemonic(HWND dialog, HWND focus, char letter) {
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  // The search starts after the focused control, so a second press finds the next one.
  while (focus != nullptr && GetParent(focus) != dialog && IsChild(dialog, focus)) focus = GetParent(focus);
  const std::vector<HWND> children = childrenOf(dialog);
  const auto at = std::find(children.begin(), children.end(), focus);
  const size_t start = at == children.end() ? children.size() : static_cast<size_t>(at - children.begin());
  for (size_t step = 1; step <= children.size(); ++step) {
    HWND candidate = children[(start + step) % children.size()];
    if (!usable(candidate) || !marks(candidate, letter)) continue;
    act(dialog, candidate);
    return true;
  }
  return false;
}

}  // namespace winlayer::user32
