// The keyboard state that GetKeyState reports: kept as key messages are
// dispatched and as the agent presses keys.
#include <array>
#include <atomic>

#include "window.h"

namespace winlayer::user32 {
namespace {
std::array<std::atomic<bool>, 256> keysDown{};
}

void setKeyDown(WPARAM key, bool down) {
  if (key < keysDown.size()) keysDown[key] = down;
}

}  // namespace winlayer::user32

SHORT WINAPI GetKeyState(int key) {
  if (key < 0 || key >= 256) return 0;
  return winlayer::user32::keysDown[static_cast<size_t>(key)] ? static_cast<SHORT>(0x8000) : 0;
}

SHORT WINAPI GetAsyncKeyState(int key) { return GetKeyState(key); }
