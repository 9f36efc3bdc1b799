// The companion programs of the Plugins menu.
#ifndef VORLIX_PLUGINS_H
#define VORLIX_PLUGINS_H

#include <windows.h>

namespace vorlix {

constexpr int kMailwispCommand = 40028;
constexpr int kNewsfinchCommand = 40036;
constexpr int kSharekiteCommand = 40037;

// Starts the plug-in of a menu command by its bare name (from the current
// directory) and waits for its end; tells the user (owned by `owner`) when it
// cannot be started. False for another command.
bool startPlugin(HWND owner, int command);

}  // namespace vorlix

#endif
