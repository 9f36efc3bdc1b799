// The program's command line: words separated by blanks, where a word in
// double quotes may hold blanks (a path under a folder with a blank).
#ifndef VORLIX_COMMAND_LINE_H
#define VORLIX_COMMAND_LINE_H

#include <string>
#include <vector>

namespace vorlix {

// The words of the line, quotes removed.
std::vector<std::string> commandWords(const char *commandLine);

// The project a plain start names: the one word of the line without its
// quotes; a line of several unquoted words stays whole, as typed.
std::string projectArgument(const char *commandLine);

// VorlixDemo --send [--download-newer[=PATH]] [--viewer] [--browser] PROJECT.vlx
struct SendCommand {
  bool downloadNewer = false;
  std::string newerPath;  // where to keep the newer version; "" offers the program directory
  bool openViewer = false;
  bool openBrowser = false;
  std::string project;
};
// False when the line is no such command.
bool parseSendCommand(const char *commandLine, SendCommand &command);

}  // namespace vorlix

#endif
