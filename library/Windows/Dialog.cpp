// Modal and modeless dialogs from templates in the host's resources.
#include <commctrl.h>
#include <vrx32/dialog.h>
#include <vrx32/report.h>
#include <vrx32/system.h>

namespace {

constexpr char module[] = "Windows/Dialog";
constexpr int lineTryOpen = 37;
constexpr int lineModalFailed = 46;
constexpr int lineModalClosed = 58;
constexpr int lineCursorFailed = 83;
constexpr int lineImageFailed = 91;
constexpr int lineRegistered = 96;
constexpr int lineModelessFailed = 104;
constexpr int lineModelessClosed = 117;
constexpr int lineTemplateMissing = 131;
constexpr char cantOpen[] = "Can't open dialog box";
constexpr char closed[] = "Dialog Closing ok";

// Read each time a report is built, so each report carries the last-error value current at that
// moment.
int lastError() { return static_cast<int>(GetLastError()); }

}  // namespace

// Returns what the dialog procedure passed to EndDialog, or -1 after a logged warning when
// DialogBoxIndirectParamA fails; a dialog that itself ends with -1 looks the same to the caller.
int VRXOpenModalDialog(HWND parent, const char *template_name, DLGPROC proc) {
  // Logged only while the console is open, as with every VRXWarningex call.
  VRXWarningex(module, lineTryOpen, "VROpenModalDialog", "Try to open Dialog", lastError());
  InitCommonControls();
  auto *dialogTemplate = static_cast<LPCDLGTEMPLATEA>(VRXFindDialogTemplate(VRXCurrentInstance, template_name));
  const INT_PTR result = DialogBoxIndirectParamA(VRXCurrentInstance, dialogTemplate, parent, proc, 0);
  if (result == -1) {
    VRXWarningex(module, lineModalFailed, "VRXOpenModalDialog", cantOpen, lastError());
    return -1;
  }
  return static_cast<int>(result);
}

void VRXCloseModalDialog(HWND dialog) {
  // Passing 0 makes the matching VRXOpenModalDialog return 0.
  EndDialog(dialog, 0);
  VRXWarningex(module, lineModalClosed, "VRCloseModalDialog", closed, lastError());
}

// Fills the caller's record, registers a class named after the template, then creates the dialog
// with no owner. The record must outlive the dialog, because VRXCloseModelessDialog reads its
// class name. Cursor and image load failures only produce warnings; a failed creation returns null
// after a warning.
HWND VRXOpenModelessDialog(WNDCLASSEXA *wc, const char *template_name, DLGPROC proc) {
  InitCommonControls();
  *wc = WNDCLASSEXA{};
  wc->cbSize = sizeof *wc;
  wc->style = VRXGetInternalDialogStyle();
  // The class serves only a template that names it; the dialog procedure
  // stands in as its window procedure.
  wc->lpfnWndProc = reinterpret_cast<WNDPROC>(proc);
  wc->cbClsExtra = 0;
  wc->cbWndExtra = DLGWINDOWEXTRA;
  wc->hInstance = VRXCurrentInstance;
  wc->hIcon = LoadIconA(VRXGetInternalIconInstance(), VRXGetInternalIconName());
  wc->hCursor = LoadCursorA(VRXGetInternalCursorInstance(), VRXGetInternalCursor());
  if (wc->hCursor == nullptr)
    VRXWarningex(module, lineCursorFailed, "VRXOpenModelessDialog", "Load Cursor Failed", lastError());
  wc->hbrBackground = static_cast<HBRUSH>(GetStockObject(VRXGetInternalStockObject()));
  wc->lpszMenuName = nullptr;
  wc->lpszClassName = template_name;
  wc->hIconSm = static_cast<HICON>(
      LoadImageA(VRXGetInternalIconInstance(), VRXGetInternalIconName(), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
  if (wc->hIconSm == nullptr)
    VRXWarningex(module, lineImageFailed, "VRXOpenModelessDialog", "Load Image Failed", lastError());
  RegisterClassExA(wc);
  VRXWarningex(module, lineRegistered, "VROpenModelessDialog", "Dialog registration ok", lastError());
  auto *dialogTemplate = static_cast<LPCDLGTEMPLATEA>(VRXFindDialogTemplate(VRXCurrentInstance, template_name));
  HWND dialog = CreateDialogIndirectParamA(VRXCurrentInstance, dialogTemplate, nullptr, proc, 0);
  if (dialog == nullptr) VRXWarningex(module, lineModelessFailed, "VRXOpenModelessDialog", cantOpen, lastError());
  return dialog;
}

void VRXCloseModelessDialog(WNDCLASSEXA *wc, HWND dialog) {
  // Destroys before unregistering, since a class cannot be unregistered while a window of it still
  // exists.
  DestroyWindow(dialog);
  UnregisterClassA(wc->lpszClassName, VRXGInstance);
  VRXWarningex(module, lineModelessClosed, "VRCloseModelessDialog", closed, lastError());
}

// Each step runs only when the one before it succeeded; a null at any step yields null and a fatal
// report through VRXErrorex, which shows a box and calls VRXExitSystem.
void *VRXFindDialogTemplate(HINSTANCE module_instance, const char *template_name) {
  HRSRC resource = FindResourceA(module_instance, template_name, RT_DIALOG);
  HGLOBAL loaded = resource != nullptr ? LoadResource(module_instance, resource) : nullptr;
  void *dialogTemplate = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (dialogTemplate == nullptr)
    VRXErrorex(module, lineTemplateMissing, "VRXFindDialogTemplate", "Template not found :this can lock Windows95",
               lastError());
  return dialogTemplate;
}
