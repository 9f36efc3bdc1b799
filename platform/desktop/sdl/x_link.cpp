// Kept apart from the rest of the driver: Xlib's headers and the Windows
// names clash.
#include "x_link.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <pthread.h>

#include <atomic>

namespace winlayer::desktop {
namespace {

void (*onLost)() = nullptr;
std::atomic<Display *> adopted{nullptr};

// The adopted connection's calls return once this does: Xlib marks the
// connection broken and every later call on it returns at once.
void keepGoing(Display *, void *) {}

int connectionBroken(Display *display) {
  if (onLost != nullptr) onLost();
  if (display == adopted.load()) return 0;
  // A connection broken before it was adopted (while SDL starts): Xlib would
  // end the process on return, so only the display's thread ends.
  pthread_exit(nullptr);
}

}  // namespace

void watchXConnection(void (*lost)()) {
  onLost = lost;
  XSetIOErrorHandler(connectionBroken);
}

int adoptXConnection(SDL_Window *window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
  Display *display = info.info.x11.display;
  XSetIOErrorExitHandler(display, keepGoing, nullptr);
  adopted = display;
  return ConnectionNumber(display);
}

bool xEventsQueued() {
  Display *display = adopted.load();
  return display != nullptr && XPending(display) > 0;
}

}  // namespace winlayer::desktop
