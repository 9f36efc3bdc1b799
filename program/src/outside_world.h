// Where the outside world is: the submission host of each engine, the two
// recipient addresses the requests carry, the usage-counter URL and the
// maker's support address. They are read from servers.cfg in the program
// directory, a text file of "key = value" lines ('#' starts a comment):
//   engine.<name> = host[:port]      one per engine, <name> as in kEngines
//   bizwiz.recipient = address
//   mallpark.recipient = address
//   counter.url = http://host[:port]/path
//   support.email = address
// Unknown keys are ignored; a missing key leaves its value empty.
#ifndef VORLIX_OUTSIDE_WORLD_H
#define VORLIX_OUTSIDE_WORLD_H

#include <cstddef>
#include <string>

#include "engines.h"
#include "requests.h"

namespace vorlix {

constexpr const char *kServersFileName = "servers.cfg";
// The internet client takes host names and URLs of at most 127 characters.
constexpr size_t kMaxHostLength = 127;

struct OutsideWorld {
  std::string engineHosts[kEngineCount];
  RequestAddresses addresses;
  std::string counterUrl;
  std::string supportEmail;
};

// The text without the blanks, tabs and line breaks around it.
std::string trimmed(const std::string &text);

// Parses the text of a servers file; values are cut to 127 characters.
OutsideWorld parseOutsideWorld(const std::string &text);
// Reads servers.cfg of the program directory (empty values when it is missing).
OutsideWorld readOutsideWorld();

}  // namespace vorlix

#endif
