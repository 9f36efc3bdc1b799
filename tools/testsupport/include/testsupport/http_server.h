// A loopback HTTP server for tests: a thread on 127.0.0.1 that answers each
// request with the next scripted answer and keeps the raw requests it read.
#ifndef TESTSUPPORT_HTTP_SERVER_H
#define TESTSUPPORT_HTTP_SERVER_H

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// What the server sends back for one request: the pieces in order, each
// after `pauseMs`; then it closes the connection, or with `stall` holds it
// open without sending until the client goes or the server stops.
struct HttpAnswer {
  std::vector<std::string> pieces;
  int pauseMs = 0;
  bool stall = false;

  // A whole answer: status line, Content-Length (unless `withLength` is
  // false), the extra header lines (each ending in CR LF) and the body.
  static HttpAnswer reply(int status, const std::string &phrase, const std::string &body, bool withLength = true,
                          const std::string &headers = "");
  // The same bytes cut into pieces of `pieceSize` bytes.
  HttpAnswer &inPieces(std::size_t pieceSize, int pauseMs);
};

class HttpServer {
 public:
  HttpServer();  // listens on an ephemeral port of 127.0.0.1
  ~HttpServer();
  HttpServer(const HttpServer &) = delete;
  HttpServer &operator=(const HttpServer &) = delete;

  int port() const { return port_; }
  // "127.0.0.1:port", as a server name or the host part of a URL.
  std::string host() const;
  // "http://127.0.0.1:port" followed by `path`.
  std::string url(const std::string &path) const;

  // Answers are used in the order they were queued; when none is queued the
  // handler (if any) answers, and otherwise the connection is closed at once.
  void queue(HttpAnswer answer);
  void setHandler(std::function<HttpAnswer(const std::string &request)> handler);

  // Raw requests (request line and headers, up to the blank line) as read.
  std::vector<std::string> requests() const;
  // The request line of request `index` (without CR LF), or "" when none.
  std::string requestLine(std::size_t index) const;
  // Waits up to `timeoutMs` until `count` requests have arrived.
  bool waitForRequests(std::size_t count, int timeoutMs) const;
  // Waits up to `timeoutMs` until every connection served so far has ended.
  bool waitIdle(int timeoutMs) const;

 private:
  void acceptLoop();
  void serve(int client);
  bool pause(int milliseconds) const;  // false when the server stops meanwhile
  HttpAnswer nextAnswer(const std::string &request);

  int listener_ = -1;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  int port_ = 0;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::deque<HttpAnswer> answers_;
  std::function<HttpAnswer(const std::string &)> handler_;
  std::vector<std::string> requests_;
  int activeConnections_ = 0;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

// A loopback port that nothing listens on (it was free a moment ago), for
// refused connections.
int unusedLoopbackPort();

}  // namespace testsupport

#endif
