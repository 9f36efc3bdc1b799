// The console's side that the report functions use.
#ifndef VRX32_WINDOWS_CONSOLE_H
#define VRX32_WINDOWS_CONSOLE_H

namespace vrx {
// Adds a formatted report to the open console's log.
void consoleAppend(const char *report);
}  // namespace vrx

#endif
