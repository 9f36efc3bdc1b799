// The program's options: the six internet time-out and retry words that the
// library applies (VRXOptions) and the URL-check switch, kept in the 28-byte
// file vorlix.cfg of the program directory (seven little-endian words).
#ifndef VORLIX_OPTIONS_H
#define VORLIX_OPTIONS_H

#include <cstdint>

namespace vorlix {

constexpr int kOptionWords = 7;
constexpr const char *kOptionsFileName = "vorlix.cfg";

struct Options {
  int32_t words[kOptionWords] = {100000, 5, 100000, 100000, 100000, 100000, 1};
  // Word 6: 1 skips the download of the site's address at the start of a session.
  bool bypassUrlCheck() const { return words[6] == 1; }
};

Options &programOptions();

// Writes the defaults when the file is missing, else reads its 28 bytes;
// then hands words 0 to 5 to the library's VRXOptions.
void loadOptions();
void saveOptions();

}  // namespace vorlix

#endif
