// A virtual X server for the display's tests: Xvfb on a display number it
// picks itself, stopped when the object goes. A real X client (xdotool)
// types and clicks; ImageMagick's import reads the screen back.
#ifndef WINLAYER_DESKTOP_SDL_TESTS_X_SERVER_H
#define WINLAYER_DESKTOP_SDL_TESTS_X_SERVER_H

#include <string>
#include <vector>

#include <testsupport/picture.h>
#include <windows.h>

namespace sdltest {

class XServer {
 public:
  // Starts Xvfb with a screen of this size and sets DISPLAY; running() tells
  // whether it came up.
  XServer(int width, int height);
  ~XServer() { stop(); }
  bool running() const { return pid_ > 0; }
  // Ends the server, as when a person's desktop session ends.
  void stop();

 private:
  int pid_ = -1;
};

// A program started beside the test, its output in a file; ended if the test
// leaves before it does.
class Child {
 public:
  Child(const std::vector<std::string> &arguments, const std::string &folder, const std::string &output);
  ~Child();
  Child(const Child &) = delete;
  Child &operator=(const Child &) = delete;
  // Its exit code once it has ended, within `seconds`; -1 when it does not
  // (it is then ended) or could not start.
  int wait(int seconds);

 private:
  int pid_ = -1;
};

// Runs a program with these arguments and waits for it; its exit code, or -1.
int run(const std::vector<std::string> &arguments);
// xdotool with these arguments; true when it succeeded.
bool xdotool(const std::vector<std::string> &arguments);
// The whole X screen as a picture (empty when it cannot be read).
testsupport::Picture grabScreen();
// Whether the X screen shows this picture with its top left corner there.
bool screenShows(const testsupport::Picture &picture, POINT at);
// Moves the pointer there and clicks the left button.
bool clickAt(POINT at);
// The X window of a title, waited for until it is on screen; empty when none.
std::string xWindowNamed(const std::string &title, int seconds = 5);
// The windows the X server shows.
std::vector<std::string> xVisibleWindows();
// Waits until the X server shows this many windows (a new pop-up is mapped
// a moment after the layer shows it).
bool xShowsWindows(size_t count);
// Where the X server has a window, on its screen; empty when unknown.
RECT xWindowRect(const std::string &window);
// The icon the desktop shows for a window (_NET_WM_ICON): its width and
// height, then its 0xAARRGGBB pixels; empty when it has none.
std::vector<uint32_t> xWindowIcon(const std::string &window);

}  // namespace sdltest

#endif
