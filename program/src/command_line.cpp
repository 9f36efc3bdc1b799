/*
 * Splits a command line into words and recognises the two ways the program is started: a project
 * path alone, or --send with its options and a project. Both rely on commandWords, so they share
 * one quoting rule. parseSendCommand leaves the final check of the project word to
 * isProjectCommandLine.
 */
#include "command_line.h"

#include "project_file.h"

namespace vorlix {

std::vector<std::string> commandWords(const char *commandLine) {
  std::vector<std::string> words;
  if (commandLine == nullptr) return words;
  std::string word;
  bool inWord = false, quoted = false;
  for (const char *at = commandLine; *at != '\0'; ++at) {
    // A quote only toggles quoting and is dropped; setting inWord keeps an empty pair "" as an
    // empty word.
    if (*at == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((*at == ' ' || *at == '\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += *at;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

std::string projectArgument(const char *commandLine) {
  const std::vector<std::string> words = commandWords(commandLine);
  if (words.size() == 1) return words[0];
  // With no words or several words, the raw line is returned unchanged, quotes included.
  return commandLine != nullptr ? commandLine : "";
}

bool parseSendCommand(const char *commandLine, SendCommand &command) {
  const std::vector<std::string> words = commandWords(commandLine);
  if (words.empty() || words[0] != "--send") return false;
  constexpr char kNewerWithPath[] = "--download-newer=";
  for (size_t at = 1; at < words.size(); ++at) {
    const std::string &word = words[at];
    if (word == "--download-newer") {
      command.downloadNewer = true;
    } else if (word.compare(0, sizeof kNewerWithPath - 1, kNewerWithPath) == 0 &&
               word.size() >= sizeof kNewerWithPath) {
      command.downloadNewer = true;
      command.newerPath = word.substr(sizeof kNewerWithPath - 1);
    } else if (word == "--viewer") {
      command.openViewer = true;
    } else if (word == "--browser") {
      command.openBrowser = true;
    } else if (command.project.empty()) {
      command.project = word;
    } else {
      return false;
    }
  }
  return isProjectCommandLine(command.project.c_str());
}

}  // namespace vorlix
