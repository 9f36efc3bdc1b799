// The whole screen as a person sees it: the desktop's colour, then every
// visible top-level window (pop-up menus and drop-down lists too) from the
// bottom of the stacking order up.
#include <winlayer/agent.h>
#include <winlayer/screen.h>

#include <algorithm>

#include "window.h"

namespace winlayer::agent {

using namespace winlayer::user32;

bool saveScreenSnapshot(const std::string &path) {
  const screen::Settings settings = screen::current();
  gdi::Surface *screen = gdi::createSurface(settings.width, settings.height);
  if (screen == nullptr) return false;
  uint32_t *pixels = gdi::surfacePixels(screen);
  const COLORREF desktop = GetSysColor(COLOR_BACKGROUND);
  std::fill_n(pixels, static_cast<size_t>(settings.width) * settings.height,
              (uint32_t{GetRValue(desktop)} << 16) | (GetGValue(desktop) << 8) | GetBValue(desktop));
  const RECT whole{0, 0, settings.width, settings.height};
  const std::vector<HWND> order = zOrder();
  for (auto at = order.rbegin(); at != order.rend(); ++at) {
    HWND top = *at;
    // Each window paints what is pending and lends its pixels on its own thread.
    runOnWindowThread(top, [top, pixels, &whole, &settings]() -> LRESULT {
      WindowPtr window = windowOf(top);
      if (!window || !(window->style & WS_VISIBLE) || window->surface == nullptr) return FALSE;
      UpdateWindow(top);
      const int width = gdi::surfaceWidth(window->surface), height = gdi::surfaceHeight(window->surface);
      RECT place{window->rect.left, window->rect.top, window->rect.left + width, window->rect.top + height};
      RECT shown;
      if (!IntersectRect(&shown, &place, &whole)) return FALSE;
      const uint32_t *source = gdi::surfacePixels(window->surface);
      for (int y = shown.top; y < shown.bottom; ++y)
        std::copy_n(source + static_cast<size_t>(y - place.top) * width + (shown.left - place.left),
                    shown.right - shown.left, pixels + static_cast<size_t>(y) * settings.width + shown.left);
      return TRUE;
    });
  }
  const bool saved = gdi::savePng(screen, nullptr, path.c_str());
  gdi::destroySurface(screen);
  return saved;
}

}  // namespace winlayer::agent

int WinLayerAgentSaveScreenSnapshot(const char *path) {
  return path != nullptr && winlayer::agent::saveScreenSnapshot(path);
}
