// A program built against an installed vrx32: it opens a dialog from its own
// compiled resources, types into it as a person would, and prints the hash
// that the library gives the typed text.
#include <vrx32.h>
#include <winlayer/agent.h>

#include <cstdio>

static INT_PTR CALLBACK helloProcedure(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  HWND dialog = CreateDialogParamA(instance, "HELLO", nullptr, helloProcedure, 0);
  if (dialog == nullptr) {
    std::fprintf(stderr, "sample: no dialog HELLO\n");
    return 1;
  }
  WinLayerAgentType(GetDlgItem(dialog, 100), "installed");
  char typed[64] = "";
  GetDlgItemTextA(dialog, 100, typed, sizeof typed);
  std::printf("%s %08lx\n", typed, static_cast<unsigned long>(VRXMakeHash(0, typed, 9)));
  DestroyWindow(dialog);
  return 0;
}
