// The stand-in for the outside world: one HTTP server on 127.0.0.1 that
// plays the maker's web site (files under a root folder, with "@HOST@" in
// text files replaced by the server's own host:port) and the fifteen
// directories (an answer page per engine, chosen by its request path), and an
// IndexNow endpoint at /indexnow that takes its own root as the site. It
// records every request it reads and can be told per engine how to answer.
#ifndef VORLIX_STANDIN_H
#define VORLIX_STANDIN_H

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace standin {

enum class Mode {
  normal,    // 200 OK with Content-Length
  error,     // 500 Internal Server Error with a page
  noLength,  // 200 OK without Content-Length
  slow,      // 200 OK after a pause
  silent,    // closes the connection without answering
  // The IndexNow endpoint only; in normal mode it answers as it judges the body.
  accepted,       // 202 Accepted for a body it would take
  badRequest,     // 400 Bad Request
  unprocessable,  // 422 Unprocessable Entity
  tooMany,        // 429 Too Many Requests
};

// "normal", "error", "nolength", "slow", "silent", "accepted", "badrequest",
// "unprocessable", "toomany"; false for another word.
bool parseMode(const std::string &word, Mode &mode);

// The engine whose request path this is ("Lycos", ..., "IndexNow"), or "" for the maker
// site. The path may be percent-escaped.
std::string engineOfPath(const std::string &path);

struct Options {
  int port = 0;            // 0: an ephemeral port
  std::string root;        // the maker site's files
  std::string recordFile;  // where request lines and headers are appended ("" for none)
  int slowMs = 1500;       // the pause of the slow mode
};

class Server {
 public:
  explicit Server(Options options);
  ~Server();
  Server(const Server &) = delete;
  Server &operator=(const Server &) = delete;

  // False when the port could not be taken.
  bool listening() const { return listener_ >= 0; }
  int port() const { return port_; }
  std::string host() const;  // "127.0.0.1:port"

  void setMode(const std::string &engine, Mode mode);
  // Request lines (without CR LF) in the order they arrived.
  std::vector<std::string> requestLines() const;
  // Waits up to `timeoutMs` for `count` requests.
  bool waitForRequests(size_t count, int timeoutMs) const;

 private:
  void acceptLoop();
  void serve(int client);
  std::string answerFor(const std::string &path, const std::string &body, bool &closeSilently, bool &pause);
  std::string indexNowAnswer(const std::string &body, Mode mode) const;
  Mode modeOf(const std::string &engine) const;
  void record(const std::string &head, const std::string &body);

  Options options_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Mode> modes_;
  std::vector<std::string> requestLines_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace standin

#endif
