/*
 * Maps the three Plugins menu commands to executable names and runs the chosen one, waiting for it
 * to finish.
 */
#include "plugins.h"

#include <process.h>

namespace vorlix {

namespace {

const char *pluginFile(int command) {
  switch (command) {
    case kMailwispCommand: return "mailwisp.exe";
    case kNewsfinchCommand: return "newsfinch.exe";
    case kSharekiteCommand: return "sharekite.exe";
    default: return nullptr;
  }
}

}  // namespace

bool startPlugin(HWND owner, int command) {
  const char *file = pluginFile(command);
  if (file == nullptr) return false;
  // _P_WAIT blocks the caller until the plug-in exits; -1 means it could not be started at all.
  if (_spawnl(_P_WAIT, file, file, "", static_cast<const char *>(nullptr)) == -1)
    MessageBoxA(owner, "This plugin' as not been installed.\r\nPlease go to our site to download it.", "Error",
                MB_ICONINFORMATION);
  // True even when the start failed, because the command was recognised and the user was told.
  return true;
}

}  // namespace vorlix
