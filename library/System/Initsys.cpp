// The optional start-up call, the orderly end, and the display query.
#include <vrx32/report.h>
#include <vrx32/system.h>
#include <vrx32/text.h>

namespace {

constexpr char module[] = "System/Initsys";
constexpr int lineNoTrueType = 58;

bool trueTypeEnabled() {
  // Zeroed, so a failed query leaves no flags and TrueType counts as disabled.
  RASTERIZER_STATUS status{};
  GetRasterizerCaps(&status, sizeof status);
  return (status.wFlags & TT_ENABLED) != 0;
}

}  // namespace

MSG VRXmsg;

// Fills the screen's size in millimetres and its colour depth from a screen DC and returns
// ReleaseDC's result; VRXhDC still holds the released handle afterwards.
int VRXQueryInfos(VRXINFOS *infos) {
  VRXhDC = GetDC(nullptr);
  infos->horizontal_size_mm = GetDeviceCaps(VRXhDC, HORZSIZE);
  infos->vertical_size_mm = GetDeviceCaps(VRXhDC, VERTSIZE);
  infos->bits_per_pixel = GetDeviceCaps(VRXhDC, BITSPIXEL);
  return ReleaseDC(nullptr, VRXhDC);
}

void VRXInitSystem(void) {
  VRXQueryInfos(&VRXInfos);
  VRXhWnd = GetWindow(nullptr, GW_OWNER);
  if (trueTypeEnabled())
    VRXInitFont("*.ttf");
  else
    VRXWarningex(module, lineNoTrueType, "VRXInitSystem", "The TRUE TYPE FONTS are not enabled in your system !",
                 static_cast<int>(GetLastError()));
}

void VRXExitSystem(void) {
  // Fonts are released under the same TrueType test that loaded them at start-up.
  if (trueTypeEnabled()) VRXExitFont("*.ttf");
  if (VRXConsole) VRXConsoleClose();
  PostQuitMessage(0);
  // ExitProcess does not return, so the quit message posted above is never processed here.
  ExitProcess(0);
}
