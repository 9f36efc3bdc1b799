// The caption shows the small icon a window was given (WM_SETICON), else
// its large one, else its class's, shrunk to the small size. Only windows
// with a system menu show one, as on the platform.
#include "caption_icon.h"

namespace winlayer::user32 {

int drawCaptionIcon(const Window &window, HDC dc, const RECT &caption) {
  if (!(window.style & WS_SYSMENU)) return 0;
  HICON icon = window.icons[ICON_SMALL];
  if (icon == nullptr) icon = window.icons[ICON_BIG];
  if (icon == nullptr) icon = window.windowClass->smallIcon;
  if (icon == nullptr) icon = window.windowClass->icon;
  if (icon == nullptr) return 0;
  const int size = GetSystemMetrics(SM_CXSMICON);
  HICON shrunk = static_cast<HICON>(CopyImage(icon, IMAGE_ICON, size, size, 0));
  if (shrunk == nullptr) return 0;  // destroyed by its owner meanwhile
  DrawIcon(dc, caption.left + 1, caption.top + (caption.bottom - caption.top - size) / 2, shrunk);
  DestroyIcon(shrunk);
  return size + 2;
}

}  // namespace winlayer::user32
