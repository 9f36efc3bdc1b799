// Opening documents, web addresses and mail links. With a desktop session
// the desktop's opener (xdg-open) does it; headless, the agent records the
// request and gives the scripted result.
#include <shellapi.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <winlayer/agent.h>

#include <cstdlib>
#include <string>
#include <thread>

extern char **environ;

namespace {

bool isAddress(const std::string &target) {
  return target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0;
}

bool hasDesktop() {
  const char *x11 = std::getenv("DISPLAY");
  const char *wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// Starts the opener without waiting for it; its exit is collected in the background.
int openWithDesktop(const std::string &target) {
  char program[] = "xdg-open";
  std::string argument = target;
  char *arguments[] = {program, &argument[0], nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program, nullptr, nullptr, arguments, environ) != 0) return SE_ERR_NOASSOC;
  std::thread([child] {
    int status = 0;
    waitpid(child, &status, 0);
  }).detach();
  return 42;
}

std::string describe(int result) {
  if (result > 32) return "opened";
  if (result == SE_ERR_NOASSOC) return "no association";
  if (result == SE_ERR_FNF) return "file not found";
  return "error " + std::to_string(result);
}

}  // namespace

HINSTANCE WINAPI ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT) {
  std::string target = file != nullptr ? file : "";
  if (!target.empty() && !isAddress(target) && target[0] != '/' && directory != nullptr && *directory != '\0')
    target = std::string(directory) + "/" + target;
  std::string request = target;
  if (parameters != nullptr && *parameters != '\0') request += std::string(" ") + parameters;
  struct stat status {};
  int result;
  if (target.empty() || (!isAddress(target) && stat(target.c_str(), &status) != 0))
    result = SE_ERR_FNF;
  else if (hasDesktop())
    result = openWithDesktop(target);
  else
    result = winlayer::agent::nextShellAnswer();
  winlayer::agent::record({"Shell", operation != nullptr ? operation : "open", request, describe(result)});
  return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(result));
}
