// VorlixDemo started with no arguments on the X server, as a person starts
// it: its main window is shown as the layer drew it, and it quits through its
// menu and the Quit question, answered by a click.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <testsupport/files.h>

#include "x_server.h"

namespace {

constexpr const char *kMainTitle = "Vorlix Promotion tool  V 1.0";

// The X screen's part under a window, once two grabs in a row agree (the
// program has finished drawing).
testsupport::Picture settledPicture(POINT at, int width, int height) {
  testsupport::Picture last;
  for (int attempt = 0; attempt < 50; ++attempt) {
    const testsupport::Picture screen = sdltest::grabScreen();
    if (screen.width < at.x + width || screen.height < at.y + height) return {};
    testsupport::Picture part;
    part.width = width;
    part.height = height;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) part.pixels.push_back(screen.at(at.x + x, at.y + y));
    if (part.pixels == last.pixels) return part;
    last = part;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return {};
}

// The snapshot the layer saved of the main window when it closed (its title
// with underscores for what is not a letter or digit).
std::string mainWindowSnapshot(const std::string &folder) {
  for (const auto &entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().find("-Vorlix_Promotion_tool") != std::string::npos)
      return entry.path().string();
  return "";
}

TEST(ProgramOnDisplay, ShowsItsMainWindowAndQuitsThroughItsMenu) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server";
  testsupport::TempDir home;
  for (const char *name : {"Config.src", "Config.bak", "servers.cfg"})
    std::filesystem::copy_file(std::string(VORLIX_SHIPPED) + "/" + name, home.file(name));
  std::filesystem::create_directories(home.file("snapshots"));
  sdltest::Child program({"env", "VORLIX_HOME=" + home.path(), "WINLAYER_DISPLAY=sdl",
                          "WINLAYER_TRANSCRIPT=", "WINLAYER_SNAPSHOTS=" + home.file("snapshots"), VORLIX_PROGRAM},
                         home.path(), home.file("output.txt"));
  const std::string main = sdltest::xWindowNamed(kMainTitle, 60);
  ASSERT_FALSE(main.empty()) << "the main window never appeared\n" << testsupport::readFile(home.file("output.txt"));
  const RECT place = sdltest::xWindowRect(main);
  ASSERT_FALSE(IsRectEmpty(&place));
  const testsupport::Picture shown =
      settledPicture({place.left, place.top}, place.right - place.left, place.bottom - place.top);
  ASSERT_GT(shown.width, 0);

  // "Files", the first item of the menu bar under the caption.
  const int menuBarTop = place.top + GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION);
  ASSERT_TRUE(sdltest::clickAt(
      {place.left + GetSystemMetrics(SM_CXDLGFRAME) + 15, menuBarTop + GetSystemMetrics(SM_CYMENU) / 2}));
  ASSERT_TRUE(sdltest::xShowsWindows(2)) << "the Files menu never dropped";
  std::string popup;
  for (const std::string &window : sdltest::xVisibleWindows())
    if (window != main) popup = window;
  const RECT items = sdltest::xWindowRect(popup);
  ASSERT_FALSE(IsRectEmpty(&items));
  // "Quit" is the last item.
  ASSERT_TRUE(sdltest::clickAt({items.left + 20, items.bottom - 10}));
  const std::string question = sdltest::xWindowNamed("Warning", 10);
  ASSERT_FALSE(question.empty()) << "no Quit question";
  // "Yes", the first of two buttons centred at the bottom of the box (75
  // pixels wide, 6 apart, 12 from the edge).
  const RECT box = sdltest::xWindowRect(question);
  const int frame = GetSystemMetrics(SM_CXDLGFRAME);
  ASSERT_TRUE(sdltest::clickAt({(box.left + box.right) / 2 - 3 - 75 / 2, box.bottom - frame - 12 - 23 / 2}));
  EXPECT_EQ(program.wait(60), 0) << testsupport::readFile(home.file("output.txt"));

  const std::string snapshot = mainWindowSnapshot(home.file("snapshots"));
  ASSERT_FALSE(snapshot.empty()) << "the layer saved no snapshot of the main window";
  const testsupport::Picture drawn = testsupport::readPng(snapshot);
  ASSERT_EQ(drawn.width, shown.width);
  ASSERT_EQ(drawn.height, shown.height);
  // The frame, caption and menu bar as the layer drew them; the program
  // redraws its picture box (stretched anew on each activation) between the
  // two moments, so the client area is not compared.
  const size_t nonClient = static_cast<size_t>(menuBarTop - place.top + GetSystemMetrics(SM_CYMENU)) * drawn.width;
  EXPECT_TRUE(std::equal(drawn.pixels.begin(), drawn.pixels.begin() + nonClient, shown.pixels.begin()))
      << "the X screen showed another frame, caption or menu bar than the layer drew";
}

}  // namespace
