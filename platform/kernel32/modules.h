#ifndef WINLAYER_KERNEL32_MODULES_H
#define WINLAYER_KERNEL32_MODULES_H

#include <windows.h>

namespace winlayer {
// Calls every registered module's entry with a thread reason.
void notifyModules(DWORD reason);
}  // namespace winlayer

#endif
