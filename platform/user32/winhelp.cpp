// The help viewer. Headless there is no viewer: the request is what a
// person would have seen open, so it goes to the agent's transcript.
#include <winlayer/agent.h>

#include <string>

namespace {

std::string describe(UINT command, ULONG_PTR data) {
  switch (command) {
    case HELP_CONTEXT: return "HELP_CONTEXT " + std::to_string(data);
    case HELP_QUIT: return "HELP_QUIT";
    case HELP_CONTENTS: return "HELP_CONTENTS";
    case HELP_HELPONHELP: return "HELP_HELPONHELP";
    case HELP_SETCONTENTS: return "HELP_SETCONTENTS " + std::to_string(data);
    case HELP_CONTEXTPOPUP: return "HELP_CONTEXTPOPUP " + std::to_string(data);
    case HELP_FORCEFILE: return "HELP_FORCEFILE";
    case HELP_FINDER: return "HELP_FINDER";
    case HELP_KEY:
    case HELP_PARTIALKEY:
    case HELP_COMMAND: {
      const char *text = reinterpret_cast<const char *>(data);
      return std::string(command == HELP_KEY ? "HELP_KEY " : command == HELP_COMMAND ? "HELP_COMMAND " : "HELP_PARTIALKEY ") +
             (text != nullptr ? text : "");
    }
    default: return "command " + std::to_string(command);
  }
}

}  // namespace

BOOL WINAPI WinHelpA(HWND, LPCSTR helpFile, UINT command, ULONG_PTR data) {
  if (helpFile == nullptr && command != HELP_QUIT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  winlayer::agent::record({"Help", helpFile != nullptr ? helpFile : "", describe(command, data), ""});
  return TRUE;
}
