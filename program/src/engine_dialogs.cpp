#include "engine_dialogs.h"

#include <vrx32.h>

namespace vorlix {

namespace {

struct EngineDialog {
  int button;
  const char *templateName;
};

constexpr EngineDialog kEngineDialogs[] = {
    {1167, "YAHOO1"},     {1168, "ID_55512121"}, {1169, "EXCITE1"},     {1170, "INFOHIWAY1"},
    {1171, "MALLPARK1"},  {1172, "BIZWIZ1"},     {1173, "INFOSPACE1"},  {1174, "HOTBOT1"},
    {1175, "WEBCRAWLER1"}, {1176, "ALTAVISTA1"}, {1177, "OPENTEXT1"},   {1178, "LINKSTAR1"},
    {1179, "LYCOS1"},     {1193, "LINKMONSTER1"}, {1055, "INFOSEEK1"},
};

INT_PTR CALLBACK PlainProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    VRXCenterWindow(dialog);
    return TRUE;
  }
  if ((message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == 1067 ||
                                 LOWORD(wParam) == 1068)) ||
      message == WM_CLOSE) {
    VRXCloseModalDialog(dialog);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

INT_PTR openEngineDialog(HWND owner, int buttonId) {
  for (const EngineDialog &engine : kEngineDialogs)
    if (engine.button == buttonId) return VRXOpenModalDialog(owner, engine.templateName, PlainProcedure);
  return -1;
}

}  // namespace vorlix
