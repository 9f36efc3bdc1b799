// Runs the real VorlixDemo in a fresh program directory with a script of a
// person's steps, and reads back what it left: files, the transcript, the
// snapshots.
#ifndef VORLIX_TESTS_PROGRAM_RUN_H
#define VORLIX_TESTS_PROGRAM_RUN_H

#include <testsupport/files.h>

#include <cstdint>
#include <string>
#include <vector>

struct ProgramRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr
  std::string transcript;
};

class ProgramHome {
 public:
  // Holds the shipped configuration, so that the program starts.
  ProgramHome();
  const testsupport::TempDir &dir() const { return dir_; }
  std::string file(const std::string &name) const { return dir_.file(name); }
  // Copies a shipped file (or the sample project) into the directory.
  void ship(const std::string &name) const;
  // Plays `script` (lines joined by line breaks) with the program's command line.
  ProgramRun play(const std::vector<std::string> &script, const std::string &commandLine = "") const;

 private:
  testsupport::TempDir dir_;
};

// A PNG snapshot as rows of 0xRRGGBB pixels; empty when it cannot be read.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
  // How many different colours the area shows (a blank area shows one).
  size_t colours(int left, int top, int right, int bottom) const;
};
Picture readPicture(const std::string &path);

// The main window's title, which every script waits for first.
constexpr const char *kMainTitle = "Vorlix Promotion tool  V 1.0";

#endif
