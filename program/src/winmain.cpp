// VorlixDemo's entry.
#include <cstdlib>
#include <cstring>
#include <string>

#include <winlayer/agent_script.h>

#include "headless_send.h"
#include "main_window.h"
#include "startup.h"

namespace {

constexpr char kScriptOption[] = "--script ";

// "--script FILE" in front of the command line, or else WINLAYER_SCRIPT, plays
// FILE as the person at the screen; the rest is the program's own command line.
std::string playAnyScript(const char *commandLine) {
  if (std::strncmp(commandLine, kScriptOption, sizeof kScriptOption - 1) != 0) {
    const char *scriptFile = std::getenv("WINLAYER_SCRIPT");
    if (scriptFile != nullptr && *scriptFile != '\0') WinLayerAgentPlayScript(scriptFile);
    return commandLine;
  }
  std::string rest = commandLine + sizeof kScriptOption - 1;
  const size_t end = rest.find(' ');
  WinLayerAgentPlayScript(rest.substr(0, end).c_str());
  return end == std::string::npos ? std::string() : rest.substr(end + 1);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  if (vorlix::isHeadlessSendCommand(commandLine)) return vorlix::runHeadlessSend(commandLine);
  const std::string programCommandLine = playAnyScript(commandLine);
  const vorlix::StartupResult started =
      vorlix::startProgram(instance, previous, programCommandLine.c_str(), show, true);
  if (started.configured) vorlix::runMainWindow();
  vorlix::endProgram();
  PostQuitMessage(0);
  return 0;
}
