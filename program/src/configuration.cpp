/*
 * Reads the maker's configuration text into the program-wide Configuration. A Scanner walks the
 * text section by section. Each bracketed key decides which value lines follow it, and no read
 * goes past the end of the text. readConfiguration chooses between Config.src and Config.bak with
 * holdsMakerSite, which parses a candidate into a separate Configuration; only then is the chosen
 * text parsed into configuration().
 */
#include "configuration.h"

#include <vrx32.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "program_dir.h"
#include "whole_file.h"

namespace vorlix {

namespace {

constexpr const char *kCorruptedText =
    "The configuration file is corrupted\r\nYou need to uninstall and install Vorlix! again...";

// A cursor over the configuration text that never reads past its end.
class Scanner {
 public:
  Scanner(const char *text, size_t length) : text_(text), length_(length) {}

  bool atEnd() const { return position_ >= length_; }

  // Moves to the byte after the next opening bracket; false at the end.
  bool nextSection() {
    while (position_ < length_ && text_[position_] != '[') ++position_;
    if (position_ >= length_) return false;
    ++position_;
    return true;
  }

  // The key up to the closing bracket (or the end), then the line break.
  std::string key() {
    const size_t start = position_;
    while (position_ < length_ && text_[position_] != ']') ++position_;
    std::string name(text_ + start, position_ - start);
    // Skips the ']' and the CR LF after it; near the end of the text skip stops at length_.
    skip(1 + 2);
    return name;
  }

  // A value ends at the first byte of 13 or less, or of 128 and more; it is
  // copied into `slot` cut to its capacity, and the line break is skipped.
  void value(char *slot, size_t capacity) {
    const size_t start = position_;
    while (position_ < length_ && !endsValue(static_cast<unsigned char>(text_[position_]))) ++position_;
    // Keeps one byte for the NUL: a 40-byte value read into a 32-byte slot keeps 31 bytes, while
    // the scan has already passed all 40.
    const size_t length = std::min(position_ - start, capacity - 1);
    std::memcpy(slot, text_ + start, length);
    slot[length] = '\0';
    skip(2);
  }

  // A number line of up to four digits.
  int number() {
    char digits[5];
    value(digits, sizeof digits);
    int result = 0;
    // Reads digits up to the first non-digit, so an empty or non-numeric line gives 0; at most
    // four digits reach here.
    for (const char *digit = digits; *digit >= '0' && *digit <= '9'; ++digit) result = result * 10 + (*digit - '0');
    return result;
  }

  void skipValue() {
    // A capacity of 1 copies nothing, so the line is only passed over.
    char ignored[1];
    value(ignored, sizeof ignored);
  }

 private:
  static bool endsValue(unsigned char byte) { return byte <= 13 || byte >= 128; }
  void skip(size_t count) { position_ = std::min(position_ + count, length_); }

  const char *text_;
  size_t length_;
  size_t position_ = 0;
};

template <size_t Slots, size_t Capacity>
void readList(Scanner &scanner, int &count, char (&slots)[Slots][Capacity]) {
  // Lines past the slots are still consumed, so a '[' inside them is not taken for a section
  // start. The loop also stops at the end of a text shorter than its count.
  count = scanner.number();
  for (int entry = 0; entry < count && !scanner.atEnd(); ++entry) {
    if (static_cast<size_t>(entry) < Slots)
      scanner.value(slots[entry], Capacity);
    else
      scanner.skipValue();
  }
}

template <size_t Capacity>
void readNumbered(Scanner &scanner, int &number, char (&text)[Capacity]) {
  number = scanner.number();
  scanner.value(text, Capacity);
}

}  // namespace

// A function-local static, built on the first call and shared by every caller for the whole run.
Configuration &configuration() {
  static Configuration config;
  return config;
}

void parseConfiguration(const char *text, size_t length, Configuration &config) {
  Scanner scanner(text, length);
  while (scanner.nextSection()) {
    const std::string key = scanner.key();
    // An unknown key reads nothing; nextSection then skips its lines up to the next '['.
    if (key == "SITE")
      readList(scanner, config.siteCount, config.sites);
    else if (key == "SITEWEB")
      scanner.value(config.siteWeb, sizeof config.siteWeb);
    else if (key == "VERSIONS1")
      readNumbered(scanner, config.version1, config.version1Url);
    else if (key == "VERSIONS2")
      readNumbered(scanner, config.version2, config.version2Text);
    else if (key == "VERSIONS3")
      readNumbered(scanner, config.version3, config.version3Text);
    else if (key == "INFOS")
      readList(scanner, config.infoCount, config.infos);
  }
}

namespace {

// "name[:port]" with the letters, digits, dots and dashes of a host name,
// starting and ending with a letter or digit.
bool isHostAndPort(const char *host) {
  const char *colon = std::strchr(host, ':');
  const size_t nameLength = colon != nullptr ? static_cast<size_t>(colon - host) : std::strlen(host);
  if (nameLength == 0 || !std::isalnum(static_cast<unsigned char>(host[0])) ||
      !std::isalnum(static_cast<unsigned char>(host[nameLength - 1])))
    return false;
  for (size_t at = 0; at < nameLength; ++at)
    if (!std::isalnum(static_cast<unsigned char>(host[at])) && host[at] != '.' && host[at] != '-') return false;
  // A colon with nothing after it fails; a port is any run of digits, of any length.
  if (colon == nullptr) return true;
  const char *port = colon + 1;
  if (*port == '\0') return false;
  for (; *port != '\0'; ++port)
    if (!std::isdigit(static_cast<unsigned char>(*port))) return false;
  return true;
}

}  // namespace

// A separate Configuration keeps a rejected text away from configuration(). Its default sites are
// empty and fail isHostAndPort, so only sites the text sets can pass.
bool holdsMakerSite(const char *text, size_t length) {
  Configuration found;
  parseConfiguration(text, length, found);
  for (int site = 0; site < found.storedSites(); ++site)
    if (isHostAndPort(found.sites[site])) return true;
  return false;
}

bool readConfiguration(HWND owner) {
  const std::string source = programFile("Config.src");
  const std::string backup = programFile("Config.bak");
  std::vector<char> text;
  readWholeFile(source, text);
  // A text that names a maker site becomes the new backup. Otherwise the last good backup
  // overwrites Config.src on disk and is used instead.
  if (holdsMakerSite(text.data(), text.size())) {
    VRXBsave(backup.c_str(), text.data(), static_cast<int>(text.size()));
  } else {
    std::vector<char> lastGood;
    readWholeFile(backup, lastGood);
    if (!lastGood.empty()) {
      text.swap(lastGood);
      VRXBsave(source.c_str(), text.data(), static_cast<int>(text.size()));
    }
    if (text.empty()) {
      MessageBoxA(owner, kCorruptedText, "Security Error", MB_ICONERROR);
      return false;
    }
  }
  parseConfiguration(text.data(), text.size(), configuration());
  return true;
}

std::string configurationUrl(int siteIndex) {
  const Configuration &config = configuration();
  const char *host = siteIndex >= 0 && siteIndex < kMaxMakerSites ? config.sites[siteIndex] : "";
  return std::string("http://") + host + "/~zeph/VORLIX/SCRIPTS/Config.src";
}

}  // namespace vorlix
