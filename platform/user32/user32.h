// Internals shared by the window manager's files.
#ifndef WINLAYER_USER32_H
#define WINLAYER_USER32_H

#include <winlayer/resources.h>

namespace winlayer::user32 {

// The compiled resource of a module, or null with the Windows error set.
const WinLayerResource *findResource(HMODULE module, LPCSTR name, LPCSTR type);

}  // namespace winlayer::user32

#endif
