// Chooses the display driver once, by WINLAYER_DISPLAY; headless unless
// another one is named and can open.
#include <winlayer/screen.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "drivers.h"

namespace winlayer::desktop {
namespace {

// Pairs the name that WINLAYER_DISPLAY must equal with the function returning that driver's
// record.
struct Driver {
  const char *name;
  const Display &(*record)();
};

// Searched in order by exact, case-sensitive name.
constexpr Driver kDrivers[] = {
    {"headless", headlessDisplay},
    {"sdl", sdlDisplay},
};

// An unset or empty variable gives headless without calling open. A known name is opened at the
// current screen size and depth. A failed open or an unknown name is reported on stderr and gives
// headless.
const Display &choose() {
  const char *wanted = std::getenv("WINLAYER_DISPLAY");
  if (wanted == nullptr || *wanted == '\0') return headlessDisplay();
  const screen::Settings screen = screen::current();
  for (const Driver &driver : kDrivers) {
    if (std::strcmp(driver.name, wanted) != 0) continue;
    const Display &display = driver.record();
    if (display.open(screen.width, screen.height, screen.bitsPerPixel)) return display;
    std::fprintf(stderr, "WINLAYER_DISPLAY: the display \"%s\" cannot open; running headless\n", wanted);
    return headlessDisplay();
  }
  std::fprintf(stderr, "WINLAYER_DISPLAY: no display \"%s\"; running headless\n", wanted);
  return headlessDisplay();
}

}  // namespace

// The function-local static runs choose on the first call only, so later changes to
// WINLAYER_DISPLAY have no effect.
const Display &display() {
  static const Display &chosen = choose();
  return chosen;
}

}  // namespace winlayer::desktop
