/*
 * Turns the text of servers.cfg into an OutsideWorld. Each line is stripped of its '#' comment,
 * split at the first '=', and both sides are trimmed. The key then picks the field to fill, and a
 * later line for the same key overrides an earlier one.
 */
#include "outside_world.h"

#include <fstream>
#include <sstream>

#include "program_dir.h"

namespace vorlix {

// For example, "  a b \r" gives "a b"; text that is all blanks gives "".
std::string trimmed(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

OutsideWorld parseOutsideWorld(const std::string &text) {
  OutsideWorld world;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t comment = line.find('#');
    // The comment is removed before '=' is looked for, so "# a = b" is ignored as a whole.
    if (comment != std::string::npos) line.erase(comment);
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = trimmed(line.substr(0, equals));
    // The value is trimmed before it is cut, so the 127 characters are all meaningful.
    const std::string value = trimmed(line.substr(equals + 1)).substr(0, kMaxHostLength);
    if (key == "bizwiz.recipient")
      world.addresses.bizwizRecipient = value;
    else if (key == "mallpark.recipient")
      world.addresses.mallparkRecipient = value;
    else if (key == "counter.url")
      world.counterUrl = value;
    else if (key == "support.email")
      world.supportEmail = value;
    else if (key.rfind("engine.", 0) == 0)
      for (int engine = 0; engine < kEngineCount; ++engine)
        if (key.compare(7, std::string::npos, kEngines[engine].name) == 0) world.engineHosts[engine] = value;
  }
  return world;
}

OutsideWorld readOutsideWorld() {
  std::ifstream file(programFile(kServersFileName), std::ios::binary);
  std::ostringstream text;
  // A missing file streams no characters, so every value stays empty.
  text << file.rdbuf();
  return parseOutsideWorld(text.str());
}

}  // namespace vorlix
