/*
 * Reads, writes and parses the IndexNow settings file in the program directory, and generates
 * keys. readIndexNowSettings reads the raw bytes and hands them to parseIndexNowSettings.
 * writeIndexNowSettings saves the text of formatIndexNowSettings, which names all five settings.
 * ensureIndexNowKey joins the two: it fills an empty key from generateIndexNowKey and saves.
 */
#include "indexnow_settings.h"

#include <fstream>
#include <random>
#include <sstream>

#include "outside_world.h"
#include "program_dir.h"

namespace vorlix {

namespace {

// A settings file is a few lines; anything longer is not ours.
constexpr std::streamsize kMaxSettingsBytes = 256 * 1024;

}  // namespace

IndexNowSettings parseIndexNowSettings(const std::string &text) {
  IndexNowSettings settings;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::string whole = trimmed(line);
    const size_t equals = whole.find('=');
    // Blank lines, '#' lines and lines without '=' are skipped; only the first '=' splits, so a
    // value may itself hold '='.
    if (whole.empty() || whole[0] == '#' || equals == std::string::npos) continue;
    const std::string name = trimmed(whole.substr(0, equals));
    const std::string value = trimmed(whole.substr(equals + 1));
    // Unknown names are ignored and a repeated name keeps its last value, but url lines add up.
    // enabled is on only for exactly "1", so "yes" leaves it off.
    if (name == "enabled")
      settings.enabled = value == "1";
    else if (name == "endpoint")
      settings.endpoint = value;
    else if (name == "key")
      settings.key = value;
    else if (name == "key.location")
      settings.keyLocation = value;
    else if (name == "url" && !value.empty())
      settings.urls.push_back(value);
  }
  return settings;
}

std::string formatIndexNowSettings(const IndexNowSettings &settings) {
  std::string text = "enabled = " + std::string(settings.enabled ? "1" : "0") + "\n";
  text += "endpoint = " + settings.endpoint + "\n";
  text += "key = " + settings.key + "\n";
  text += "key.location = " + settings.keyLocation + "\n";
  for (const std::string &url : settings.urls) text += "url = " + url + "\n";
  return text;
}

IndexNowSettings readIndexNowSettings() {
  std::ifstream file(programFile(kIndexNowFileName), std::ios::binary);
  // A missing file reads nothing, so gcount is 0 and the empty text gives the default settings;
  // bytes past 256 KiB are dropped.
  std::string text(static_cast<size_t>(kMaxSettingsBytes), '\0');
  file.read(text.data(), kMaxSettingsBytes);
  text.resize(static_cast<size_t>(file.gcount()));
  return parseIndexNowSettings(text);
}

bool ensureIndexNowKey(IndexNowSettings &settings) {
  // Any non-empty key, valid or not, is kept, and nothing is written.
  if (!settings.key.empty()) return true;
  settings.key = generateIndexNowKey();
  return writeIndexNowSettings(settings);
}

bool writeIndexNowSettings(const IndexNowSettings &settings) {
  return saveWholeFile(programFile(kIndexNowFileName), formatIndexNowSettings(settings));
}

std::string generateIndexNowKey() {
  static const char kHex[] = "0123456789abcdef";
  std::random_device source;
  std::string key;
  // The low four bits of each random value pick one digit, so the 32-character key always passes
  // validIndexNowKey.
  for (int digit = 0; digit < 32; ++digit) key += kHex[source() & 15];
  return key;
}

}  // namespace vorlix
