// Reading a script: one step a line, words split at blanks, quoted words
// keep their blanks.
#include <winlayer/agent_script.h>

#include <map>
#include <sstream>

namespace winlayer::agent {
namespace {

// How many words each verb takes: at least, at most.
const std::map<std::string, std::pair<size_t, size_t>> kVerbs = {
    {"timeout", {1, 1}}, {"wait", {1, 1}},    {"closed", {1, 1}},   {"click", {1, 1}},  {"type", {2, 2}},
    {"check", {1, 1}},   {"uncheck", {1, 1}}, {"select", {2, 2}},   {"menu", {1, 1}},   {"close", {0, 0}},
    {"answer", {1, 2}},  {"file", {1, 1}},    {"snapshot", {1, 1}}, {"expect", {2, 3}},
};

// Appends to words without clearing them. Space, tab and CR separate words, and an unclosed quote
// is the only failure.
bool splitWords(const std::string &line, std::vector<std::string> &words, std::string &error) {
  size_t at = 0;
  while (at < line.size()) {
    const char c = line[at];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++at;
      continue;
    }
    // "#1017" names a control; a '#' that starts the line or stands alone opens a comment.
    if (c == '#' && (words.empty() || at + 1 == line.size() || line[at + 1] == ' ' || line[at + 1] == '\t')) break;
    std::string word;
    if (c == '"') {
      ++at;
      bool closed = false;
      while (at < line.size()) {
        char next = line[at++];
        if (next == '"') {
          closed = true;
          break;
        }
        // A backslash takes the next character. n, t and r become control characters, and anything
        // else, such as a quote or a backslash, stands for itself; a backslash that ends the line
        // is kept as it is.
        if (next == '\\' && at < line.size()) {
          const char escaped = line[at++];
          next = escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped == 'r' ? '\r' : escaped;
        }
        word += next;
      }
      if (!closed) {
        error = "a quoted word is not closed";
        return false;
      }
    } else {
      while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r') word += line[at++];
    }
    // An empty quoted word "" still counts as a word.
    words.push_back(word);
  }
  return true;
}

}  // namespace

bool parseScript(const std::string &text, std::vector<ScriptStep> &steps, std::string &error) {
  std::istringstream lines(text);
  std::string line;
  // Numbering starts at 1 and counts blank and comment lines too, so errors point at the real file
  // line.
  for (int number = 1; std::getline(lines, line); ++number) {
    std::vector<std::string> words;
    std::string why;
    if (!splitWords(line, words, why)) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
    if (words.empty()) continue;
    ScriptStep step;
    step.line = number;
    // Trailing blanks are trimmed from the text that is echoed and reported for this step.
    step.source = line.substr(0, line.find_last_not_of(" \t\r") + 1);
    step.verb = words.front();
    step.words.assign(words.begin() + 1, words.end());
    const auto verb = kVerbs.find(step.verb);
    if (verb == kVerbs.end()) {
      error = "line " + std::to_string(number) + ": unknown step \"" + step.verb + "\"";
      return false;
    }
    // A count outside the range is an error. For example, "answer" given three words gives
    // "\"answer\" takes 1 to 2 words", while a fixed count prints a single number.
    if (step.words.size() < verb->second.first || step.words.size() > verb->second.second) {
      error = "line " + std::to_string(number) + ": \"" + step.verb + "\" takes " + std::to_string(verb->second.first) +
              (verb->second.first == verb->second.second ? "" : " to " + std::to_string(verb->second.second)) +
              " words";
      return false;
    }
    // The three-word form of expect must have "has" as its middle word.
    if (step.verb == "expect" && step.words.size() == 3 && step.words[1] != "has") {
      error = "line " + std::to_string(number) + ": expect CONTROL has TEXT";
      return false;
    }
    steps.push_back(step);
  }
  // Parsing stops at the first error, and steps from earlier lines stay in steps.
  return true;
}

}  // namespace winlayer::agent
