/*
 * Gives the SDL tests a private Xvfb and the tools to drive it. XServer starts Xvfb on a free
 * display and exports DISPLAY; children spawned afterwards inherit DISPLAY through environ. Child
 * and run start programs with posix_spawnp, either held until waited for or awaited at once. The
 * xdotool, import and xprop helpers run their command and read its output back from a temporary
 * file. Failures come back as -1, false, an empty string, an empty RECT or an empty Picture.
 */
#include "x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <testsupport/files.h>

// Passing environ hands children the environment as changed by setenv, DISPLAY included.
extern char **environ;

namespace sdltest {
namespace {

int spawn(const std::vector<std::string> &arguments, posix_spawn_file_actions_t *actions) {
  std::vector<char *> argv;
  // The pointers refer to the strings in arguments, which live until posix_spawnp returns.
  for (const std::string &argument : arguments) argv.push_back(const_cast<char *>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

}  // namespace

XServer::XServer(int width, int height) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The pipe's write end becomes fd 3 in Xvfb, matching "-displayfd 3". Its stderr is discarded.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 3);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // -displayfd: the server picks a free display and writes its number to fd 3.
  pid_ = spawn({"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0",
                std::to_string(width) + "x" + std::to_string(height) + "x24"},
               &actions);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, the read sees end of file if Xvfb exits without writing.
  close(pipeEnds[1]);
  std::string number;
  pollfd ready{pipeEnds[0], POLLIN, 0};
  // Reads one byte at a time until a newline, end of file, an error, or 10 seconds with nothing to
  // read. "1\n" gives number "1", and so DISPLAY ":1".
  while (pid_ > 0 && poll(&ready, 1, 10000) > 0) {
    char c;
    if (read(pipeEnds[0], &c, 1) != 1 || c == '\n') break;
    number.push_back(c);
  }
  close(pipeEnds[0]);
  // With no display number, the server is killed and reaped. pid_ -1 then makes stop a no-op.
  if (pid_ > 0 && number.empty()) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  if (pid_ > 0) setenv("DISPLAY", (":" + number).c_str(), 1);
}

void XServer::stop() {
  // A second call, or a call after a failed start, returns here.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

Child::Child(const std::vector<std::string> &arguments, const std::string &folder, const std::string &output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child starts in folder. Its stdout goes to output, truncated, and its stderr is a copy of
  // stdout, so both land in one file.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_ = spawn(arguments, &actions);
  posix_spawn_file_actions_destroy(&actions);
}

Child::~Child() {
  if (pid_ <= 0) return;
  // A child not yet reaped by wait is killed outright, then reaped.
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

int Child::wait(int seconds) {
  if (pid_ <= 0) return -1;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    // pid_ is kept on timeout, so the destructor still kills and reaps the child.
    if (std::chrono::steady_clock::now() > end) return -1;  // the destructor ends it
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  pid_ = -1;
  // Any exit by signal reads as -1, like a timeout.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int run(const std::vector<std::string> &arguments) {
  const int pid = spawn(arguments, nullptr);
  if (pid < 0) return -1;
  int status = 0;
  // -1 covers a failed spawn, a failed wait and death by a signal. Otherwise the result is the
  // exit code.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

bool xdotool(const std::vector<std::string> &arguments) {
  std::vector<std::string> command{"xdotool"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return run(command) == 0;
}

testsupport::Picture grabScreen() {
  testsupport::TempDir folder;
  const std::string path = folder.path() + "/screen.png";
  // The whole root window as a PNG, through ImageMagick's import.
  if (run({"import", "-silent", "-window", "root", path}) != 0) return {};
  return testsupport::readPng(path);
}

bool screenShows(const testsupport::Picture &picture, POINT at) {
  const testsupport::Picture screen = grabScreen();
  // A picture that does not fit on the screen at that point is never shown there.
  if (screen.width < at.x + picture.width || screen.height < at.y + picture.height) return false;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (screen.at(at.x + x, at.y + y) != picture.at(x, y)) return false;
  return true;
}

bool clickAt(POINT at) {
  // --sync waits until the pointer has arrived, so the click lands at the point.
  return xdotool({"mousemove", "--sync", std::to_string(at.x), std::to_string(at.y)}) && xdotool({"click", "1"});
}

std::string xWindowNamed(const std::string &title, int seconds) {
  testsupport::TempDir folder;
  const std::string out = folder.file("id");
  // The title is anchored with ^ and $ to match whole names. --sync keeps searching until a window
  // appears, and timeout bounds that wait. Only the first id found is returned.
  const std::string command =
      "timeout " + std::to_string(seconds) + " xdotool search --sync --onlyvisible --name '^" + title + "$' > " + out;
  if (std::system(command.c_str()) != 0) return "";
  std::string id = testsupport::readFile(out);
  return id.substr(0, id.find('\n'));
}

std::vector<std::string> xVisibleWindows() {
  testsupport::TempDir folder;
  const std::string out = folder.file("ids");
  std::vector<std::string> windows;
  // The class-name pattern "." matches every window whose class name has at least one character.
  // Ids come one per line.
  if (std::system(("xdotool search --onlyvisible --classname . > " + out).c_str()) != 0) return windows;
  const std::string ids = testsupport::readFile(out);
  for (size_t at = 0, end; (end = ids.find('\n', at)) != std::string::npos; at = end + 1)
    windows.push_back(ids.substr(at, end - at));
  return windows;
}

bool xShowsWindows(size_t count) {
  // Polls every 20 ms for up to 5 seconds.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) {
    if (xVisibleWindows().size() >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

RECT xWindowRect(const std::string &window) {
  testsupport::TempDir folder;
  const std::string out = folder.file("geometry");
  if (std::system(("xdotool getwindowgeometry --shell " + window + " > " + out).c_str()) != 0) return {};
  const std::string text = testsupport::readFile(out);
  auto value = [&](const std::string &name) {
    // xdotool's --shell output starts with WINDOW=, so each field wanted here follows a newline. A
    // missing field reads as 0, and the number starts name.size() + 2 characters on, past the
    // newline and the '='.
    const size_t at = text.find("\n" + name + "=");
    return at == std::string::npos ? LONG{0} : static_cast<LONG>(std::stol(text.substr(at + name.size() + 2)));
  };
  const LONG left = value("X"), top = value("Y");
  return {left, top, left + value("WIDTH"), top + value("HEIGHT")};
}

std::vector<uint32_t> xWindowIcon(const std::string &window) {
  testsupport::TempDir folder;
  const std::string out = folder.file("icon");
  // As plain numbers, not the picture xprop draws of an icon by default.
  if (std::system(("xprop -id " + window + " -notype -f _NET_WM_ICON 32c ' $0+' _NET_WM_ICON > " + out).c_str()) != 0)
    return {};
  const std::string text = testsupport::readFile(out);
  std::vector<uint32_t> values;
  // Each run of digits becomes one value, in order, so a 32x32 icon gives 32, 32, then 1024
  // pixels.
  for (size_t at = text.find_first_of("0123456789"); at != std::string::npos;
       at = text.find_first_of("0123456789", at)) {
    size_t length = 0;
    values.push_back(static_cast<uint32_t>(std::stoul(text.substr(at), &length)));
    at += length;
  }
  return values;
}

}  // namespace sdltest
