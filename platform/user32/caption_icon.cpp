// The caption shows the small icon a window was given (WM_SETICON), else
// its large one, else its class's, shrunk to the small size. Only windows
// with a system menu show one, as on the platform.
#include "caption_icon.h"

#include <winlayer/display.h>

#include "icons.h"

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

namespace {

HICON desktopIconOf(const Window &window, int ownersLeft) {
  for (HICON icon :
       {window.icons[ICON_BIG], window.icons[ICON_SMALL], window.windowClass->icon, window.windowClass->smallIcon})
    if (icon != nullptr) return icon;
  if (window.owner == nullptr || ownersLeft == 0) return nullptr;
  const WindowPtr owner = windowOf(window.owner);
  return owner ? desktopIconOf(*owner, ownersLeft - 1) : nullptr;
}

}  // namespace

void announceDesktopIcon(HWND handle) {
  const WindowPtr window = windowOf(handle);
  if (!window || window->parent != nullptr) return;
  constexpr int kOwnersFollowed = 16;
  const HICON icon = desktopIconOf(*window, kOwnersFollowed);
  // A copy of our own: the owner of the icon may destroy it meanwhile.
  HICON copy = icon != nullptr ? static_cast<HICON>(CopyImage(icon, IMAGE_ICON, 0, 0, 0)) : nullptr;
  const Icon *picture = copy != nullptr ? iconOf(copy) : nullptr;
  if (picture != nullptr)
    winlayer::desktop::display().setIcon(handle, picture->pixels.data(), picture->width, picture->height);
  else
    winlayer::desktop::display().setIcon(handle, nullptr, 0, 0);
  if (copy != nullptr) DestroyIcon(copy);
}

}  // namespace winlayer::user32
