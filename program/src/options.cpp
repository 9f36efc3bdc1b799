/*
 * Keeps the single Options record, loads it from and saves it to its file byte by byte in
 * little-endian order, and pushes words 0 to 5 into the library's VRXOptions after each load and
 * save. Word 6 never reaches the library.
 */
#include "options.h"

#include <vrx32.h>

#include "program_dir.h"

namespace vorlix {

namespace {

void applyToLibrary(const Options &options) {
  // Only words 0 to 5 are copied; word 6 stays with the program.
  for (int word = 0; word < 6; ++word) VRXOptions[word] = static_cast<DWORD>(options.words[word]);
}

}  // namespace

Options &programOptions() {
  static Options options;
  return options;
}

void loadOptions() {
  const std::string path = programFile(kOptionsFileName);
  Options &options = programOptions();
  // VRXExist returns nonzero for a missing file, so a missing file gets the defaults written back.
  if (VRXExist(path.c_str()) != 0) {
    options = Options{};
    saveOptions();
  } else {
    unsigned char bytes[4 * kOptionWords];
    // A file that is not exactly 28 bytes long leaves the current words unchanged. Bytes A0 86 01
    // 00 give 0x000186A0 = 100000.
    if (VRXBload(path.c_str(), bytes, sizeof bytes) == static_cast<int>(sizeof bytes))
      for (int word = 0; word < kOptionWords; ++word)
        options.words[word] =
            static_cast<int32_t>(uint32_t{bytes[4 * word]} | uint32_t{bytes[4 * word + 1]} << 8 |
                                 uint32_t{bytes[4 * word + 2]} << 16 | uint32_t{bytes[4 * word + 3]} << 24);
  }
  applyToLibrary(options);
}

void saveOptions() {
  const Options &options = programOptions();
  unsigned char bytes[4 * kOptionWords];
  for (int word = 0; word < kOptionWords; ++word)
    for (int byte = 0; byte < 4; ++byte)
      bytes[4 * word + byte] = static_cast<unsigned char>(static_cast<uint32_t>(options.words[word]) >> (8 * byte));
  VRXBsave(programFile(kOptionsFileName).c_str(), bytes, sizeof bytes);
  applyToLibrary(options);
}

}  // namespace vorlix
