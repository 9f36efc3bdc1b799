// The configuration fetched from the maker's site (Config.src, backed up as
// Config.bak): CR LF text in bracketed sections naming the maker's servers,
// the newest program version and the information files.
#ifndef VORLIX_CONFIGURATION_H
#define VORLIX_CONFIGURATION_H

#include <windows.h>

#include <cstddef>
#include <string>

namespace vorlix {

constexpr int kMaxMakerSites = 16;
constexpr int kMaxInfoFiles = 16;

struct Configuration {
  // Counts and version numbers hold 16 until a file sets them. A count may
  // exceed its list's slots; use storedSites() and storedInfos() to walk them.
  int siteCount = 16;
  char sites[kMaxMakerSites][32] = {};
  char siteWeb[128] = {};
  int version1 = 16;
  char version1Url[266] = {};
  int version2 = 16;
  char version2Text[128] = {};
  int version3 = 16;
  char version3Text[128] = {};
  int infoCount = 16;
  char infos[kMaxInfoFiles][128] = {};

  int storedSites() const { return siteCount < kMaxMakerSites ? siteCount : kMaxMakerSites; }
  int storedInfos() const { return infoCount < kMaxInfoFiles ? infoCount : kMaxInfoFiles; }
};

// The program's configuration for the whole run.
Configuration &configuration();

// Reads the sections of `text` into `config`; keys missing from the text
// keep their values. Values longer than their slot are cut to it.
void parseConfiguration(const char *text, size_t length, Configuration &config);

// True when `text` names at least one maker site by a host name (and port):
// what tells a configuration from an error page, a cut or a broken answer.
bool holdsMakerSite(const char *text, size_t length);

// Reads Config.src (or, when it is missing or empty, Config.bak) of the
// program directory into the program's configuration and refreshes the other
// file. Config.bak stays the last good configuration: a Config.src that names
// no maker site never replaces it, and gives way to it when there is one. When neither is usable, tells the user the configuration is corrupted
// (owned by `owner`) and returns false: the caller then ends the program.
bool readConfiguration(HWND owner);

// "http://", the maker site with the given index and the script path.
std::string configurationUrl(int siteIndex);

}  // namespace vorlix

#endif
