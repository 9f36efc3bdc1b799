// The colour dialog: the chosen colour as red, green and blue bytes.
#include <vrx32/dialog.h>
#include <vrx32/system.h>

namespace {
COLORREF customColours[16];
BYTE chosenColour[3];
CHOOSECOLORA request;
}  // namespace

BYTE *VRXColorDialog(DWORD flags) {
  for (int i = 0; i < 16; ++i) customColours[i] = static_cast<COLORREF>(i) * 0x101010u;  // a grey ramp
  request.lStructSize = sizeof request;
  request.hwndOwner = VRXhWnd;
  request.rgbResult = GetSysColor(COLOR_WINDOW);
  request.lpCustColors = customColours;
  request.Flags = flags;
  if (!ChooseColorA(&request)) return nullptr;
  chosenColour[0] = GetRValue(request.rgbResult);
  chosenColour[1] = GetGValue(request.rgbResult);
  chosenColour[2] = GetBValue(request.rgbResult);
  InvalidateRect(VRXhWnd, nullptr, TRUE);
  return chosenColour;
}
