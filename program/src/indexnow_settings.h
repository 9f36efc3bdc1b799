// The settings of the IndexNow submitter, an opt-in step after the fifteen
// directories. They live in a file of their own in the program directory,
// never in the site record, so projects keep their bytes. One "name = value"
// a line; a line starting with '#' is a comment:
//   enabled = 0 | 1
//   endpoint = http[s]://host[:port]/path
//   key = 8 to 128 letters, digits and dashes
//   key.location = URL of the key file ("" or missing: the site's root)
//   url = a page to announce (one line each; none: the form's address)
#ifndef VORLIX_INDEXNOW_SETTINGS_H
#define VORLIX_INDEXNOW_SETTINGS_H

#include <string>
#include <vector>

namespace vorlix {

constexpr const char *kIndexNowFileName = "indexnow.cfg";
constexpr const char *kSharedIndexNowEndpoint = "https://api.indexnow.org/indexnow";

struct IndexNowSettings {
  bool enabled = false;
  std::string endpoint = kSharedIndexNowEndpoint;
  std::string key;
  std::string keyLocation;
  std::vector<std::string> urls;
};

IndexNowSettings parseIndexNowSettings(const std::string &text);
std::string formatIndexNowSettings(const IndexNowSettings &settings);

// Reads the settings file of the program directory; a missing file gives the
// defaults (switched off, no key).
IndexNowSettings readIndexNowSettings();
// Gives settings without a key a generated one and writes them, so the key
// stays the same from run to run; false when the file cannot be written.
bool ensureIndexNowKey(IndexNowSettings &settings);
// False when the file cannot be written.
bool writeIndexNowSettings(const IndexNowSettings &settings);

// 32 random lower-case hexadecimal digits.
std::string generateIndexNowKey();

}  // namespace vorlix

#endif
