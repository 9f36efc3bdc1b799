// VorlixDemo's entry.
#include <cstdio>
#include <string>

#include "command_line.h"
#include "headless_send.h"
#include "project_file.h"
#include "program_dir.h"
#include "startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  if (vorlix::isHeadlessSendCommand(commandLine)) return vorlix::runHeadlessSend(commandLine);
  const std::string project = vorlix::projectArgument(commandLine);
  vorlix::StartupResult started = vorlix::startProgram(instance, previous, project.c_str(), show);
  if (!started.configured) {
    vorlix::endProgram();
    return 0;
  }
  std::printf("VorlixDemo: program directory %s\n", vorlix::programDirectory().c_str());
  std::printf("VorlixDemo: project %s (%d bytes read)\n", vorlix::currentProjectName(), started.projectBytes);
  vorlix::endProgram();
  return 0;
}
