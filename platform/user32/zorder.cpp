// The stacking order of top-level windows and what a change of it uncovers.
// Topmost windows stay above the others, owned windows above their owner.
// The platform keeps no pixels of a covered window, so the part of a window
// that comes to light is made invalid and painted again, as there.
#include <winlayer/display.h>

#include <algorithm>

#include "window.h"

namespace winlayer::user32 {
namespace {

// Top first. Guarded by the tree lock; kept through static destruction, as
// the window records are.
std::vector<HWND> &stack() {
  static auto &all = *new std::vector<HWND>;
  return all;
}

bool isTopmost(HWND handle) {
  WindowPtr window = windowOf(handle);
  return window && (window->exStyle & WS_EX_TOPMOST);
}

bool isOwnedBy(HWND handle, HWND owner) {
  for (WindowPtr window = windowOf(handle); window && window->owner != nullptr; window = windowOf(window->owner))
    if (window->owner == owner) return true;
  return false;
}

// Where a window goes when raised: above every window of its band.
size_t topOfBand(const std::vector<HWND> &order, bool topmost) {
  if (topmost) return 0;
  size_t at = 0;
  while (at < order.size() && isTopmost(order[at])) ++at;
  return at;
}

// Moves the windows owned by `owner` (and theirs) just above it, keeping their order.
void liftOwned(std::vector<HWND> &order, HWND owner) {
  std::vector<HWND> owned;
  for (HWND handle : order)
    if (isOwnedBy(handle, owner)) owned.push_back(handle);
  if (owned.empty()) return;
  order.erase(std::remove_if(order.begin(), order.end(),
                             [&](HWND h) { return std::find(owned.begin(), owned.end(), h) != owned.end(); }),
              order.end());
  auto at = std::find(order.begin(), order.end(), owner);
  order.insert(at, owned.begin(), owned.end());
}

void placeAt(std::vector<HWND> &order, HWND handle, size_t at) {
  order.erase(std::remove(order.begin(), order.end(), handle), order.end());
  WindowPtr window = windowOf(handle);
  // An owned window never sinks below its owner.
  if (window && window->owner != nullptr) {
    auto owner = std::find(order.begin(), order.end(), window->owner);
    at = std::min<size_t>(at, static_cast<size_t>(owner - order.begin()));
  }
  order.insert(order.begin() + static_cast<std::ptrdiff_t>(std::min(at, order.size())), handle);
}

// Takes from `area` what `still` goes on covering, where the rest is one
// rectangle (a window moved along one axis); true when nothing is left.
bool remainsCovered(RECT &area, const RECT &still) {
  RECT common;
  if (!IntersectRect(&common, &area, &still)) return false;
  if (EqualRect(&common, &area)) return true;
  const bool fullHeight = common.top == area.top && common.bottom == area.bottom;
  const bool fullWidth = common.left == area.left && common.right == area.right;
  if (fullHeight && common.left == area.left)
    area.left = common.right;
  else if (fullHeight && common.right == area.right)
    area.right = common.left;
  else if (fullWidth && common.top == area.top)
    area.top = common.bottom;
  else if (fullWidth && common.bottom == area.bottom)
    area.bottom = common.top;
  return false;
}

bool visible(const WindowPtr &window) { return window && (window->style & WS_VISIBLE); }

// Where a window is, read under the lock: it may belong to another thread.
RECT placeOf(const Window &window) {
  std::lock_guard<std::recursive_mutex> lock(treeMutex());
  return window.rect;
}

// For every pair that changed places, the lower window of before shows
// where it overlaps the other.
void exposeReordered(const std::vector<HWND> &before, const std::vector<HWND> &after) {
  auto rank = [](const std::vector<HWND> &order, HWND handle) {
    return std::find(order.begin(), order.end(), handle) - order.begin();
  };
  for (size_t i = 0; i < before.size(); ++i)
    for (size_t j = i + 1; j < before.size(); ++j) {
      HWND upper = before[i], lower = before[j];
      if (rank(after, lower) > rank(after, upper)) continue;
      WindowPtr upperWindow = windowOf(upper), lowerWindow = windowOf(lower);
      if (!visible(upperWindow) || !visible(lowerWindow)) continue;
      RECT overlap;
      const RECT upperPlace = placeOf(*upperWindow), lowerPlace = placeOf(*lowerWindow);
      if (IntersectRect(&overlap, &upperPlace, &lowerPlace)) exposeTopLevel(*lowerWindow, overlap);
    }
}

void announce(const std::vector<HWND> &order) { desktop::display().restack(order.data(), order.size()); }

}  // namespace

std::vector<HWND> zOrder() {
  std::lock_guard<std::recursive_mutex> lock(treeMutex());
  return stack();
}

void enterZOrder(HWND handle) {
  std::vector<HWND> order;
  {
    std::lock_guard<std::recursive_mutex> lock(treeMutex());
    placeAt(stack(), handle, topOfBand(stack(), isTopmost(handle)));
    order = stack();
  }
  announce(order);
}

void leaveZOrder(HWND handle) {
  std::lock_guard<std::recursive_mutex> lock(treeMutex());
  auto &order = stack();
  order.erase(std::remove(order.begin(), order.end(), handle), order.end());
}

bool restack(HWND handle, HWND insertAfter) {
  std::vector<HWND> before, after;
  {
    std::lock_guard<std::recursive_mutex> lock(treeMutex());
    WindowPtr window = windowOf(handle);
    if (!window || window->parent != nullptr) return true;  // children keep their tab order
    auto &order = stack();
    before = order;
    if (insertAfter == HWND_TOPMOST)
      window->exStyle |= WS_EX_TOPMOST;
    else if (insertAfter == HWND_NOTOPMOST)
      window->exStyle &= ~WS_EX_TOPMOST;
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
      order.erase(std::remove(order.begin(), order.end(), handle), order.end());
      placeAt(order, handle, topOfBand(order, isTopmost(handle)));
    } else if (insertAfter == HWND_BOTTOM) {
      window->exStyle &= ~WS_EX_TOPMOST;
      placeAt(order, handle, order.size());
    } else {
      WindowPtr above = windowOf(insertAfter);
      if (!above || above->parent != nullptr || insertAfter == handle) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
      }
      // Next to a window of the other band, the window joins that band.
      window->exStyle = (window->exStyle & ~WS_EX_TOPMOST) | (above->exStyle & WS_EX_TOPMOST);
      order.erase(std::remove(order.begin(), order.end(), handle), order.end());
      placeAt(order, handle,
              static_cast<size_t>(std::find(order.begin(), order.end(), insertAfter) - order.begin()) + 1);
    }
    liftOwned(order, handle);
    after = order;
  }
  if (after == before) return true;
  exposeReordered(before, after);
  announce(after);
  return true;
}

void exposeTopLevel(Window &window, const RECT &onScreen) {
  if (!ownedByCallingThread(window)) {
    // The owner repaints what came to light the next time it looks at its
    // messages; the platform does not wait for it either.
    postToWindowThread(window.handle, [handle = window.handle, onScreen] {
      if (WindowPtr exposed = windowOf(handle)) exposeTopLevel(*exposed, onScreen);
    });
    return;
  }
  RECT part;
  if (!IntersectRect(&part, &onScreen, &window.rect)) return;
  OffsetRect(&part, -window.rect.left, -window.rect.top);
  const RECT client = clientRectOf(window);
  RECT inside;
  if (!IntersectRect(&inside, &part, &client) || !EqualRect(&inside, &part)) invalidateFrame(window.handle);
  if (IsRectEmpty(&inside)) return;
  OffsetRect(&inside, -client.left, -client.top);
  invalidate(window.handle, &inside, true);
}

void uncover(HWND handle, const RECT &oldPlace) {
  WindowPtr window = windowOf(handle);
  if (!window) return;
  if (window->parent != nullptr) {
    // A child's old place belongs to its parent and siblings again.
    invalidate(window->parent, &oldPlace, true);
    return;
  }
  RECT still{};
  if (visible(window)) still = placeOf(*window);
  const std::vector<HWND> order = zOrder();
  for (auto at = std::find(order.begin(), order.end(), handle); at != order.end(); ++at) {
    WindowPtr below = windowOf(*at);
    if (*at == handle || !visible(below)) continue;
    RECT shown;
    const RECT belowPlace = placeOf(*below);
    if (!IntersectRect(&shown, &oldPlace, &belowPlace)) continue;
    if (!remainsCovered(shown, still)) exposeTopLevel(*below, shown);
  }
}

}  // namespace winlayer::user32
