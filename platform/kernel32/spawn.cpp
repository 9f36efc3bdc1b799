// _spawnl: starts a program with posix_spawn; _P_WAIT waits for its exit code.
#include <winlayer/layer.h>

#include <process.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdarg>
#include <vector>

extern char **environ;

// The variable arguments must end in a null pointer; a null arg0 passes an empty argument list.
intptr_t _spawnl(int mode, const char *path, const char *arg0, ...) {
  std::vector<char *> arguments;
  arguments.push_back(const_cast<char *>(arg0));
  va_list list;
  va_start(list, arg0);
  if (arg0 != nullptr) {
    while (char *next = va_arg(list, char *)) arguments.push_back(next);
  }
  va_end(list);
  arguments.push_back(nullptr);
  if (path == nullptr) {
    errno = EINVAL;
    return -1;
  }
  pid_t child;
  int error = posix_spawn(&child, path, nullptr, nullptr, arguments.data(), environ);
  if (error != 0) {
    errno = error;
    SetLastError(WinLayerErrorFromErrno(error));
    return -1;
  }
  // Any mode other than _P_WAIT returns the child's process id without waiting.
  if (mode != _P_WAIT) return child;
  int status = 0;
  // Waits again after a signal interrupts; a child ended by a signal gives -1.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
