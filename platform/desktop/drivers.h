// The display drivers built into the layer, one function each that returns
// its record.
#ifndef WINLAYER_DESKTOP_DRIVERS_H
#define WINLAYER_DESKTOP_DRIVERS_H

#include <winlayer/display.h>

namespace winlayer::desktop {

const Display &headlessDisplay();
const Display &sdlDisplay();

}  // namespace winlayer::desktop

#endif
