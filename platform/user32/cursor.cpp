// The mouse cursor: the one shown, its display counter and the pointer's
// position on the virtual screen. Any thread may ask, so the state is shared
// under one lock.
#include <windows.h>
#include <winlayer/display.h>
#include <winlayer/screen.h>

#include <algorithm>
#include <mutex>

namespace {

struct Pointer {
  std::mutex mutex;
  HCURSOR current = nullptr;
  int displayCount = 0;  // a mouse is taken to be installed
  bool placed = false;   // until first moved, the pointer rests in the screen's middle
  POINT position{0, 0};
};

Pointer &pointer() {
  static auto *shared = new Pointer;
  return *shared;
}

POINT onScreen(POINT point) {
  const winlayer::screen::Settings screen = winlayer::screen::current();
  return {std::clamp<LONG>(point.x, 0, screen.width - 1), std::clamp<LONG>(point.y, 0, screen.height - 1)};
}

}  // namespace

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
  std::lock_guard<std::mutex> lock(pointer().mutex);
  HCURSOR previous = pointer().current;
  pointer().current = cursor;
  if (cursor != previous) winlayer::desktop::display().setCursor(cursor);
  return previous;
}

HCURSOR WINAPI GetCursor(void) {
  std::lock_guard<std::mutex> lock(pointer().mutex);
  return pointer().current;
}

int WINAPI ShowCursor(BOOL show) {
  std::lock_guard<std::mutex> lock(pointer().mutex);
  return show ? ++pointer().displayCount : --pointer().displayCount;
}

BOOL WINAPI GetCursorPos(LPPOINT point) {
  if (point == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Pointer &state = pointer();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (!state.placed) {
    const winlayer::screen::Settings screen = winlayer::screen::current();
    *point = {screen.width / 2, screen.height / 2};
  } else {
    // The screen may have shrunk since the pointer was put there.
    *point = onScreen(state.position);
  }
  return TRUE;
}

BOOL WINAPI SetCursorPos(int x, int y) {
  Pointer &state = pointer();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.position = onScreen({x, y});
  state.placed = true;
  return TRUE;
}
