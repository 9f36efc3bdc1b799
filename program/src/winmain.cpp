// VorlixDemo's entry.
#include <cstdlib>
#include <string>
#include <vector>

#include <winlayer/agent_script.h>

#include "command_line.h"
#include "headless_send.h"
#include "main_window.h"
#include "startup.h"

namespace {

// "--script FILE [PROJECT]" plays FILE as the person at the screen, as does
// WINLAYER_SCRIPT; the project to load at start-up comes back.
std::string playAnyScript(const char *commandLine) {
  const std::vector<std::string> words = vorlix::commandWords(commandLine);
  if (words.size() >= 2 && words[0] == "--script") {
    WinLayerAgentPlayScript(words[1].c_str());
    return words.size() > 2 ? words[2] : std::string();
  }
  const char *scriptFile = std::getenv("WINLAYER_SCRIPT");
  if (scriptFile != nullptr && *scriptFile != '\0') WinLayerAgentPlayScript(scriptFile);
  return vorlix::projectArgument(commandLine);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  if (vorlix::isHeadlessSendCommand(commandLine)) return vorlix::runHeadlessSend(commandLine);
  const std::string project = playAnyScript(commandLine);
  const vorlix::StartupResult started = vorlix::startProgram(instance, previous, project.c_str(), show, true);
  if (started.configured) vorlix::runMainWindow();
  vorlix::endProgram();
  PostQuitMessage(0);
  return 0;
}
