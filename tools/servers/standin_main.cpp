// vorlix-standin: runs the stand-in for the outside world on 127.0.0.1.
//   vorlix-standin --root DIR [--port N] [--record FILE] [--mode ENGINE=MODE]...
//                  [--lifetime SECONDS]
// Prints "listening on 127.0.0.1:PORT" once it is ready; ends on SIGTERM or
// SIGINT, or after its lifetime (600 seconds unless told).
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "standin.h"

namespace {

// The handler only sets this flag; the main loop checks it every 100 ms, so a signal ends the run
// within about a tenth of a second.
volatile std::sig_atomic_t stopRequested = 0;
void requestStop(int) { stopRequested = 1; }

int usage() {
  std::fprintf(
      stderr,
      "usage: vorlix-standin --root DIR [--port N] [--record FILE] [--mode ENGINE=MODE]... "
      "[--lifetime SECONDS]\nmodes: normal error nolength slow silent;\n       for IndexNow also accepted badrequest unprocessable toomany\n");
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  standin::Options options;
  std::vector<std::pair<std::string, standin::Mode>> modes;
  long lifetime = 600;
  // Every option takes a value, so arguments are read in pairs, and a flag with no value after it
  // gives the usage text.
  for (int at = 1; at < argc; ++at) {
    const std::string argument = argv[at];
    if (at + 1 >= argc) return usage();
    const std::string value = argv[++at];
    if (argument == "--root") {
      options.root = value;
    } else if (argument == "--port") {
      // A value that is not a number becomes 0, which asks for an ephemeral port; likewise a
      // lifetime of 0 ends the run at once.
      options.port = std::atoi(value.c_str());
    } else if (argument == "--record") {
      options.recordFile = value;
    } else if (argument == "--lifetime") {
      lifetime = std::atol(value.c_str());
    } else if (argument == "--mode") {
      const size_t equals = value.find('=');
      standin::Mode mode;
      // The text is split at the first '=': "IndexNow=toomany" sets the mode for "IndexNow". The
      // engine name is not checked here.
      if (equals == std::string::npos || !standin::parseMode(value.substr(equals + 1), mode)) return usage();
      modes.emplace_back(value.substr(0, equals), mode);
    } else {
      return usage();
    }
  }
  if (options.root.empty()) return usage();

  // The handlers are installed before the server starts, so a stop signal sent early is not lost.
  std::signal(SIGTERM, requestStop);
  std::signal(SIGINT, requestStop);
  standin::Server server(options);
  if (!server.listening()) {
    std::fprintf(stderr, "vorlix-standin: cannot listen on 127.0.0.1:%d\n", options.port);
    return 1;
  }
  // Modes are set before the ready line is printed, so a caller that waits for that line finds
  // them in force.
  for (const auto &[engine, mode] : modes) server.setMode(engine, mode);
  std::printf("listening on %s\n", server.host().c_str());
  // The flush matters because stdout may be a buffered pipe that the caller reads for the ready
  // line.
  std::fflush(stdout);
  // With the default lifetime of 600, this loop runs up to 6000 sleeps of 100 ms; the server then
  // stops as it goes out of scope.
  for (long tenths = 0; !stopRequested && tenths < lifetime * 10; ++tenths)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return 0;
}
