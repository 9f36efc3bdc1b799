// The help viewer. There is no viewer of the old help format here: a
// request that shows help opens the file through the shell, preferring a
// page of the same name beside it (".htm"), which any browser shows. A
// missing file is told to the person. Every request also goes to the
// agent's transcript.
#include <winlayer/agent.h>
#include <shellapi.h>
#include <sys/stat.h>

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
      return std::string(command == HELP_KEY       ? "HELP_KEY "
                         : command == HELP_COMMAND ? "HELP_COMMAND "
                                                   : "HELP_PARTIALKEY ") +
             (text != nullptr ? text : "");
    }
    default: return "command " + std::to_string(command);
  }
}

// Commands that put the help file on screen (the others set options or close the viewer).
bool shows(UINT command) {
  switch (command) {
    case HELP_FINDER:
    case HELP_CONTENTS:
    case HELP_CONTEXT:
    case HELP_CONTEXTPOPUP:
    case HELP_KEY:
    case HELP_PARTIALKEY:
    case HELP_FORCEFILE: return true;
    default: return false;
  }
}

bool isFile(const std::string &path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The page beside the help file ("GUIDE.HLP" -> "GUIDE.htm" or "GUIDE.HTM"), or the file itself.
std::string fileToOpen(const std::string &helpFile) {
  const size_t slash = helpFile.find_last_of('/');
  const size_t dot = helpFile.find_last_of('.');
  const std::string stem =
      dot != std::string::npos && (slash == std::string::npos || dot > slash) ? helpFile.substr(0, dot) : helpFile;
  for (const char *extension : {".htm", ".HTM"})
    if (isFile(stem + extension)) return stem + extension;
  return isFile(helpFile) ? helpFile : std::string();
}

}  // namespace

BOOL WINAPI WinHelpA(HWND owner, LPCSTR helpFile, UINT command, ULONG_PTR data) {
  if (helpFile == nullptr && command != HELP_QUIT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  winlayer::agent::record({"Help", helpFile != nullptr ? helpFile : "", describe(command, data), ""});
  if (!shows(command)) return TRUE;
  const std::string path = fileToOpen(helpFile);
  if (path.empty()) {
    const std::string text = std::string("Cannot find the help file\r\n") + helpFile;
    MessageBoxA(owner, text.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  const auto result =
      reinterpret_cast<INT_PTR>(ShellExecuteA(owner, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}
