#ifndef WINLAYER_KERNEL32_ERROR_TEXTS_H
#define WINLAYER_KERNEL32_ERROR_TEXTS_H

#include <windows.h>

namespace winlayer {
// The system's message text for a last-error code (with its CR LF), or null.
const char *systemErrorText(DWORD code);
}  // namespace winlayer

#endif
