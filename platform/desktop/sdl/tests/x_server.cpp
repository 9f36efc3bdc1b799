#include "x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <testsupport/files.h>

extern char **environ;

namespace sdltest {
namespace {

int spawn(const std::vector<std::string> &arguments, posix_spawn_file_actions_t *actions) {
  std::vector<char *> argv;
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
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 3);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // -displayfd: the server picks a free display and writes its number to fd 3.
  pid_ = spawn({"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0",
                std::to_string(width) + "x" + std::to_string(height) + "x24"},
               &actions);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  std::string number;
  pollfd ready{pipeEnds[0], POLLIN, 0};
  while (pid_ > 0 && poll(&ready, 1, 10000) > 0) {
    char c;
    if (read(pipeEnds[0], &c, 1) != 1 || c == '\n') break;
    number.push_back(c);
  }
  close(pipeEnds[0]);
  if (pid_ > 0 && number.empty()) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  if (pid_ > 0) setenv("DISPLAY", (":" + number).c_str(), 1);
}

void XServer::stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

int run(const std::vector<std::string> &arguments) {
  const int pid = spawn(arguments, nullptr);
  if (pid < 0) return -1;
  int status = 0;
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
  if (run({"import", "-silent", "-window", "root", path}) != 0) return {};
  return testsupport::readPng(path);
}

}  // namespace sdltest
