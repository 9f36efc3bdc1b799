// Dialogs from templates: creation with the dialog font's base units, the
// modal loop that disables the owner, EndDialog (also from another thread)
// and the dialog class's default procedure.
#include <winlayer/agent.h>

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "controls.h"
#include "dialog.h"
#include "user32.h"
#include "winlayer/screen.h"

namespace winlayer::user32 {
namespace {

constexpr size_t kDialogExtraBytes = 48;  // message result, procedure and user slots, with room to spare

int scale(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  return static_cast<int>((product >= 0 ? product + denominator / 2 : product - denominator / 2) / denominator);
}

// Average character width and height of a font, the base of dialog units.
void measureBaseUnits(HFONT font, int *baseX, int *baseY) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICA metrics{};
  SIZE size{};
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const bool measured = GetTextMetricsA(dc, &metrics) && GetTextExtentPoint32A(dc, kAlphabet, 52, &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  if (measured && metrics.tmHeight > 0 && size.cx > 0) {
    *baseX = (size.cx / 26 + 1) / 2;
    *baseY = metrics.tmHeight;
  }
}

// The faces that templates name at 8 points, with the base units they have on
// a 96-dot screen. The fonts drawn in their place measure a pixel differently,
// and the layouts were made for these.
bool classicBaseUnits(const DialogTemplate &dialog, int *baseX, int *baseY) {
  static const char *const kFaces[] = {"MS Sans Serif", "MS Shell Dlg", "Helv"};
  if (dialog.pointSize != 8 || dialog.weight >= FW_SEMIBOLD) return false;
  for (const char *face : kFaces)
    if (strcasecmp(dialog.face.c_str(), face) == 0) {
      *baseX = 6;
      *baseY = 13;
      return true;
    }
  return false;
}

HFONT createDialogFont(const DialogTemplate &dialog) {
  LOGFONTA font{};
  font.lfHeight = -scale(dialog.pointSize, 96, 72);
  font.lfWeight = dialog.weight != 0 ? dialog.weight : FW_NORMAL;
  font.lfItalic = dialog.italic;
  font.lfCharSet = dialog.charset;
  std::strncpy(font.lfFaceName, dialog.face.c_str(), sizeof font.lfFaceName - 1);
  return CreateFontIndirectA(&font);
}

LPCSTR nameArgument(const NameOrOrdinal &value) {
  return value.isOrdinal ? MAKEINTRESOURCEA(value.ordinal) : value.name.c_str();
}

HWND firstTabStop(HWND dialog) {
  for (HWND child : childrenOf(dialog)) {
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(child, GWL_STYLE));
    if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) return child;
  }
  return nullptr;
}

bool createControls(HWND handle, const DialogTemplate &dialog, HINSTANCE instance, const DialogState &state) {
  for (const DialogItem &item : dialog.items) {
    std::string className;
    if (item.windowClass.isOrdinal) {
      const char *known = classOfOrdinal(item.windowClass.ordinal);
      className = known != nullptr ? known : "";
    } else {
      className = item.windowClass.name;
    }
    DWORD style = item.style | WS_CHILD;
    DWORD exStyle = item.exStyle | WS_EX_NOPARENTNOTIFY;
    // Edit boxes of the 95 look are sunken rather than outlined.
    if (strcasecmp(className.c_str(), "Edit") == 0 && (style & WS_BORDER)) {
      style &= ~WS_BORDER;
      exStyle |= WS_EX_CLIENTEDGE;
    }
    HWND control = CreateWindowExA(
        exStyle, className.c_str(), nameArgument(item.text), style, scale(item.x, state.baseX, 4),
        scale(item.y, state.baseY, 8), scale(item.cx, state.baseX, 4), scale(item.cy, state.baseY, 8), handle,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(static_cast<int>(item.id))), instance, nullptr);
    if (control == nullptr) {
      if (dialog.style & DS_NOFAILCREATE) continue;
      return false;
    }
    if (state.font != nullptr) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
  }
  return true;
}

}  // namespace

DialogState *dialogStateOf(HWND dialog) {
  WindowPtr window = windowOf(dialog);
  return window ? window->dialog.get() : nullptr;
}

void focusDialogControl(HWND dialog, HWND control) {
  (void)dialog;
  if (control == nullptr) return;
  SetFocus(control);
  if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
}

HWND createDialog(HINSTANCE instance, const void *data, HWND owner, DLGPROC procedure, LPARAM param, bool modal,
                  bool quiet) {
  if (data == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const DialogTemplate dialog = parseDialogTemplate(data);
  auto state = std::make_unique<DialogState>();
  state->modal = modal;
  state->quiet = quiet;
  if (dialog.hasFont) {
    state->font = createDialogFont(dialog);
    state->ownsFont = state->font != nullptr;
  }
  const LONG systemUnits = GetDialogBaseUnits();
  state->baseX = LOWORD(systemUnits);
  state->baseY = HIWORD(systemUnits);
  if (state->font != nullptr && !classicBaseUnits(dialog, &state->baseX, &state->baseY))
    measureBaseUnits(state->font, &state->baseX, &state->baseY);

  if (owner != nullptr) owner = topLevelOf(owner);
  DWORD style = dialog.style, exStyle = dialog.exStyle;
  if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  const bool child = (style & WS_CHILD) != 0;
  HMENU menu = nullptr;
  if (!child && (dialog.menu.isOrdinal || !dialog.menu.name.empty()))
    menu = LoadMenuA(instance, nameArgument(dialog.menu));
  RECT insets = nonClientInsets(style, exStyle);
  const int width = scale(dialog.cx, state->baseX, 4) + insets.left + insets.right;
  // The template gives the client area: a menu bar adds to the window.
  const int height = scale(dialog.cy, state->baseY, 8) + insets.top + insets.bottom +
                     (menu != nullptr ? GetSystemMetrics(SM_CYMENU) : 0);
  int x = scale(dialog.x, state->baseX, 4), y = scale(dialog.y, state->baseY, 8);
  if (style & DS_CENTER) {
    const RECT work = winlayer::screen::current().workArea;
    x = work.left + (work.right - work.left - width) / 2;
    y = work.top + (work.bottom - work.top - height) / 2;
  } else if (!child && !(style & DS_ABSALIGN) && owner != nullptr) {
    POINT origin = clientOriginOnScreen(owner);
    x += origin.x;
    y += origin.y;
  }
  LPCSTR className = dialog.windowClass.isOrdinal || !dialog.windowClass.name.empty()
                         ? nameArgument(dialog.windowClass)
                         : MAKEINTRESOURCEA(kDialogClassAtom);
  HWND handle = CreateWindowExA(exStyle, className, dialog.title.c_str(), style & ~WS_VISIBLE, x, y, width, height,
                                owner, menu, instance, nullptr);
  if (handle == nullptr) {
    if (state->ownsFont) DeleteObject(state->font);
    if (menu != nullptr) DestroyMenu(menu);
    return nullptr;
  }
  WindowPtr window = windowOf(handle);
  if (window->extra.size() < kDialogExtraBytes) window->extra.resize(kDialogExtraBytes, 0);
  DialogState *kept = state.get();
  window->dialog = std::move(state);
  SetWindowLongPtrA(handle, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
  if (kept->font != nullptr) SendMessageA(handle, WM_SETFONT, reinterpret_cast<WPARAM>(kept->font), FALSE);
  if (!createControls(handle, dialog, instance, *kept)) {
    DestroyWindow(handle);
    return nullptr;
  }
  if (!quiet) winlayer::agent::record({"Dialog", dialog.title, "opened", ""});
  HWND first = firstTabStop(handle);
  if (procedure != nullptr && procedure(handle, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) != 0 &&
      IsWindow(handle))
    focusDialogControl(handle, firstTabStop(handle));
  if (!IsWindow(handle)) return nullptr;
  if ((dialog.style & WS_VISIBLE) && !modal) ShowWindow(handle, SW_SHOWNORMAL);
  return IsWindow(handle) ? handle : nullptr;
}

DialogEndCause::DialogEndCause(HWND dialog, const char *cause) : dialog_(dialog) {
  if (DialogState *state = dialogStateOf(dialog)) state->endingBy = cause;
}

DialogEndCause::~DialogEndCause() {
  if (DialogState *state = dialogStateOf(dialog_)) state->endingBy.clear();
}

// How a person would say the dialog ended: by the key or the close box that
// ended it, by the button whose id is the result, or with the result itself.
std::string describeEnding(HWND dialog, const DialogState &state, INT_PTR result) {
  if (!state.endingBy.empty()) return "by " + state.endingBy;
  // Read from the records: EndDialog may come from another thread.
  WindowPtr button = result >= 0 && result <= 0xFFFF ? windowOf(GetDlgItem(dialog, static_cast<int>(result))) : nullptr;
  const DWORD kind = button ? button->style & 0x0F : 0;
  if (button && strcasecmp(button->windowClass->name.c_str(), "Button") == 0 &&
      (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON)) {
    std::string label = loadText(*button);
    label.erase(std::remove(label.begin(), label.end(), '&'), label.end());
    return "by " + label;
  }
  return "with " + std::to_string(result);
}

void announceDialog(HWND handle) {
  DialogState *state = dialogStateOf(handle);
  if (state == nullptr || state->quiet || state->announced) return;
  state->announced = true;
  UpdateWindow(handle);
  winlayer::agent::dialogShown(handle);
}

INT_PTR runModalDialog(HWND handle, HWND owner) {
  DialogState *state = dialogStateOf(handle);
  if (state == nullptr) return -1;
  const bool disableOwner = owner != nullptr && IsWindowEnabled(owner);
  if (disableOwner) EnableWindow(owner, FALSE);
  if (!state->ended) {
    ShowWindow(handle, SW_SHOWNORMAL);
    announceDialog(handle);
  }
  bool quit = false;
  int quitCode = 0;
  while (IsWindow(handle) && !state->ended) {
    MSG message;
    fetchMessageForModal(&message);
    if (message.message == WM_QUIT) {
      quit = true;
      quitCode = static_cast<int>(message.wParam);
      break;
    }
    if (!IsDialogMessageA(handle, &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  const INT_PTR result = IsWindow(handle) ? state->result.load() : 0;
  if (disableOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (IsWindow(handle)) DestroyWindow(handle);
  if (owner != nullptr && IsWindow(owner)) SetActiveWindow(owner);
  if (quit) PostQuitMessage(quitCode);  // the outer loop must see it too
  return result;
}

}  // namespace winlayer::user32

using namespace winlayer::user32;

INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner,
                                       DLGPROC procedure, LPARAM param) {
  if (owner != nullptr && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  HWND handle = createDialog(instance, dialogTemplate, owner, procedure, param, true);
  if (handle == nullptr) return -1;
  return runModalDialog(handle, owner != nullptr ? topLevelOf(owner) : nullptr);
}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM param) {
  const WinLayerResource *resource = findResource(instance, templateName, RT_DIALOG);
  if (resource == nullptr) return -1;
  return DialogBoxIndirectParamA(instance, static_cast<LPCDLGTEMPLATEA>(resource->data), owner, procedure, param);
}

HWND WINAPI CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner,
                                       DLGPROC procedure, LPARAM param) {
  return createDialog(instance, dialogTemplate, owner, procedure, param, false);
}

HWND WINAPI CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM param) {
  const WinLayerResource *resource = findResource(instance, templateName, RT_DIALOG);
  if (resource == nullptr) return nullptr;
  return CreateDialogIndirectParamA(instance, static_cast<LPCDLGTEMPLATEA>(resource->data), owner, procedure, param);
}

BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
  WindowPtr window = checkedWindow(dialog);
  if (!window || !window->dialog) return FALSE;
  if (!window->dialog->ended) window->dialog->endedHow = describeEnding(dialog, *window->dialog, result);
  window->dialog->result = result;
  window->dialog->ended = true;
  if (!window->dialog->modal) {
    if (ownedByCallingThread(*window)) ShowWindow(dialog, SW_HIDE);
  }
  // The modal loop waits for a message: this one makes it look at the end.
  PostMessageA(dialog, WM_NULL, 0, 0);
  return TRUE;
}

// The system font's base units on a 96-dot screen, which dialogs without a
// font of their own are laid out in.
LONG WINAPI GetDialogBaseUnits(void) { return MAKELONG(8, 16); }

BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect) {
  DialogState *state = dialogStateOf(dialog);
  if (state == nullptr || rect == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  rect->left = scale(rect->left, state->baseX, 4);
  rect->right = scale(rect->right, state->baseX, 4);
  rect->top = scale(rect->top, state->baseY, 8);
  rect->bottom = scale(rect->bottom, state->baseY, 8);
  return TRUE;
}
