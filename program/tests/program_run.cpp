/*
 * Builds the program directory of a run and plays scripts in it. The constructor copies the
 * configuration the program needs to start. play writes the script, runs the program there through
 * the shell with its home, snapshot folder and transcript file set, and gathers the exit code, the
 * output and the transcript. readPicture and Picture::colours read the PNG snapshots back.
 */
#include "program_run.h"

#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <set>

ProgramHome::ProgramHome() {
  ship("Config.src");
  ship("Config.bak");
  ship("servers.cfg");
}

void ProgramHome::ship(const std::string &name) const {
  const std::string shipped = std::string(VORLIX_SOURCE_DIR) + "/shipped/" + name;
  // A file in shipped/ wins; otherwise the one in samples/ is copied, replacing any copy already
  // in the directory.
  const std::string source =
      std::filesystem::exists(shipped) ? shipped : std::string(VORLIX_SOURCE_DIR) + "/samples/" + name;
  std::filesystem::copy_file(source, dir_.file(name), std::filesystem::copy_options::overwrite_existing);
}

ProgramRun ProgramHome::play(const std::vector<std::string> &script, const std::string &commandLine) const {
  std::string text;
  for (const std::string &line : script) text += line + "\n";
  testsupport::writeFile(dir_.file("run.script"), text);
  std::filesystem::create_directories(dir_.file("snapshots"));
  // The script's own time-outs end a stuck run; the outer one is a last guard.
  const std::string command = "cd '" + dir_.path() + "' && VORLIX_HOME='" + dir_.path() + "' WINLAYER_SNAPSHOTS='" +
                              dir_.file("snapshots") + "' WINLAYER_TRANSCRIPT='" + dir_.file("transcript.txt") +
                              "' timeout 300 '" + VORLIX_PROGRAM + "' --script run.script " + commandLine +
                              " >output.txt 2>&1";
  const int status = std::system(command.c_str());
  ProgramRun run;
  // -1 when the shell did not exit normally, for instance when it ended on a signal.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.output = testsupport::readFile(dir_.file("output.txt"));
  // The transcript stays empty when the program wrote none.
  if (std::filesystem::exists(dir_.file("transcript.txt")))
    run.transcript = testsupport::readFile(dir_.file("transcript.txt"));
  return run;
}

size_t Picture::colours(int left, int top, int right, int bottom) const {
  std::set<uint32_t> seen;
  for (int y = top; y < bottom && y < height; ++y)
    for (int x = left; x < right && x < width; ++x) seen.insert(at(x, y));
  return seen.size();
}

Picture readPicture(const std::string &path) {
  Picture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  for (size_t i = 0; i + 2 < bytes.size(); i += 3)
    picture.pixels.push_back(uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2]);
  return picture;
}
