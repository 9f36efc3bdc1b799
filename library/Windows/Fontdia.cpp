// The font dialog; the chosen font stays in the static logical font. Cancel
// gives -1 and leaves it as prepared.
#include <vrx32/dialog.h>
#include <vrx32/report.h>
#include <vrx32/system.h>

#include <cstring>

namespace {
constexpr char module[] = "Windows/Fontdia";
constexpr int lineNotChosen = 48;
LOGFONTA logicalFont;
CHOOSEFONTA request;
}  // namespace

int VRXFontDialog(DWORD flags) {
  logicalFont.lfHeight = 12;
  std::strcpy(logicalFont.lfFaceName, "system");
  request.lStructSize = sizeof request;
  request.hwndOwner = VRXhWnd;
  request.lpLogFont = &logicalFont;
  request.Flags = flags;
  request.rgbColors = 0;
  request.nSizeMin = 6;
  request.nSizeMax = 50;
  request.nFontType = SCREEN_FONTTYPE;
  if (!ChooseFontA(&request)) {
    // A person's Cancel is an answer, not a fault: it must not end the application.
    if (CommDlgExtendedError() == 0) return -1;
    VRXErrorex(module, lineNotChosen, "FonDialog", "Can't choose font", static_cast<int>(GetLastError()));
  }
  InvalidateRect(VRXhWnd, nullptr, TRUE);
  return 0;
}
