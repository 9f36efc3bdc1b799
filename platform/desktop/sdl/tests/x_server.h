// A virtual X server for the display's tests: Xvfb on a display number it
// picks itself, stopped when the object goes. A real X client (xdotool)
// types and clicks; ImageMagick's import reads the screen back.
#ifndef WINLAYER_DESKTOP_SDL_TESTS_X_SERVER_H
#define WINLAYER_DESKTOP_SDL_TESTS_X_SERVER_H

#include <string>
#include <vector>

#include <testsupport/picture.h>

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

// Runs a program with these arguments and waits for it; its exit code, or -1.
int run(const std::vector<std::string> &arguments);
// xdotool with these arguments; true when it succeeded.
bool xdotool(const std::vector<std::string> &arguments);
// The whole X screen as a picture (empty when it cannot be read).
testsupport::Picture grabScreen();

}  // namespace sdltest

#endif
