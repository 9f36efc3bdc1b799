#include <testsupport/http_server.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace testsupport {

namespace {

// A head that is not complete within 64 KiB or 5 seconds is neither recorded nor answered.
constexpr std::size_t kMaxRequestBytes = 64 * 1024;
constexpr int kRequestTimeoutMs = 5000;

bool sendAll(int socket, const std::string &bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL makes a client that has gone show up as an error instead of a SIGPIPE that
    // would end the test process.
    ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

// HTTP/1.0 lets the client read the body until the connection closes. Example: reply(200, "OK",
// "hi") gives "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nhi".
HttpAnswer HttpAnswer::reply(int status, const std::string &phrase, const std::string &body, bool withLength,
                             const std::string &headers) {
  std::string text = "HTTP/1.0 " + std::to_string(status) + " " + phrase + "\r\n";
  if (withLength) text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  text += headers + "\r\n" + body;
  HttpAnswer answer;
  answer.pieces.push_back(text);
  return answer;
}

// The existing pieces are joined and cut again: 10 bytes with pieceSize 4 become pieces of 4, 4
// and 2. serve waits the pause before each piece, the first included.
HttpAnswer &HttpAnswer::inPieces(std::size_t pieceSize, int pause) {
  std::string whole;
  for (const std::string &piece : pieces) whole += piece;
  pieces.clear();
  for (std::size_t at = 0; at < whole.size(); at += pieceSize) pieces.push_back(whole.substr(at, pieceSize));
  pauseMs = pause;
  return *this;
}

HttpServer::HttpServer() {
  int wake[2];
  if (pipe2(wake, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  wakeRead_ = wake[0];
  wakeWrite_ = wake[1];
  // The address is zeroed, so the port is 0 and the kernel picks one. getsockname then reads the
  // chosen port back.
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
      ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

HttpServer::~HttpServer() {
  (void)!::write(wakeWrite_, "x", 1);  // the pipe stays readable: every wait ends
  // The acceptor is joined first so that connections_ has stopped growing before its threads are
  // joined.
  acceptor_.join();
  for (std::thread &connection : connections_) connection.join();
  ::close(listener_);
  ::close(wakeRead_);
  ::close(wakeWrite_);
}

std::string HttpServer::host() const { return "127.0.0.1:" + std::to_string(port_); }

std::string HttpServer::url(const std::string &path) const { return "http://" + host() + path; }

void HttpServer::queue(HttpAnswer answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_.push_back(std::move(answer));
}

void HttpServer::setHandler(std::function<HttpAnswer(const std::string &)> handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  handler_ = std::move(handler);
}

std::vector<std::string> HttpServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::string HttpServer::requestLine(std::size_t index) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (index >= requests_.size()) return "";
  const std::string &request = requests_[index];
  return request.substr(0, request.find("\r\n"));
}

bool HttpServer::waitForRequests(std::size_t count, int timeoutMs) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate is checked under the lock before any wait, so requests that arrived before the
  // call already count.
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return requests_.size() >= count; });
}

bool HttpServer::waitIdle(int timeoutMs) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return activeConnections_ == 0; });
}

bool HttpServer::pause(int milliseconds) const {
  // poll returns 0 only on timeout; the wake byte, or a poll error, means the server is stopping.
  pollfd wake{wakeRead_, POLLIN, 0};
  return ::poll(&wake, 1, milliseconds) == 0;
}

void HttpServer::acceptLoop() {
  for (;;) {
    pollfd fds[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // The wake end is checked first, so a stop wins even when a client is waiting to be accepted.
    if (fds[1].revents != 0) return;
    int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    // The count goes up under the lock before the thread starts, so waitIdle cannot see zero while
    // this connection is still pending.
    std::lock_guard<std::mutex> lock(mutex_);
    ++activeConnections_;
    connections_.emplace_back([this, client] { serve(client); });
  }
}

// The handler is copied under the lock and called outside it, so a slow handler does not hold up
// other connections. With no queued answer and no handler, the empty answer has no pieces and the
// connection closes at once.
HttpAnswer HttpServer::nextAnswer(const std::string &request) {
  std::function<HttpAnswer(const std::string &)> handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!answers_.empty()) {
      HttpAnswer answer = std::move(answers_.front());
      answers_.pop_front();
      return answer;
    }
    handler = handler_;
  }
  return handler ? handler(request) : HttpAnswer{};
}

void HttpServer::serve(int client) {
  std::string request;
  // The deadline covers the whole head, not each recv, so a client that trickles bytes is still
  // cut off after 5 seconds.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRequestTimeoutMs);
  bool complete = false;
  while (!complete && request.size() < kMaxRequestBytes) {
    int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
    pollfd fds[2] = {{client, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    if (left <= 0 || ::poll(fds, 2, left) <= 0 || fds[1].revents != 0) break;
    char chunk[4096];
    ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
    if (n <= 0) break;
    request.append(chunk, static_cast<std::size_t>(n));
    complete = request.find("\r\n\r\n") != std::string::npos;
  }
  if (complete) {
    // Bytes after the blank line, such as a body, are left out of the record.
    request.resize(request.find("\r\n\r\n") + 4);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(request);
    }
    changed_.notify_all();
    HttpAnswer answer = nextAnswer(request);
    bool going = true;
    for (const std::string &piece : answer.pieces) {
      // A stop during a pause, or a send that fails, ends the answer early and also skips the
      // stall.
      going = (answer.pauseMs == 0 || pause(answer.pauseMs)) && sendAll(client, piece);
      if (!going) break;
    }
    if (going && answer.stall) {
      // Held open until the client hangs up or the server stops.
      pollfd fds[2] = {{client, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
      // Whatever the client sends is read and thrown away; recv returning 0 means the client hung
      // up.
      while (::poll(fds, 2, -1) > 0 && fds[1].revents == 0) {
        char sink[512];
        if (::recv(client, sink, sizeof sink, 0) <= 0) break;
      }
    }
  }
  ::shutdown(client, SHUT_RDWR);
  ::close(client);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The decrement, together with the notify below, is what lets waitIdle return.
    --activeConnections_;
  }
  changed_.notify_all();
}

// Binds a probe socket to port 0, reads back the port the kernel chose, then closes the socket so
// that nothing listens there.
int unusedLoopbackPort() {
  int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bool bound = probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
               ::getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length) == 0;
  if (probe >= 0) ::close(probe);
  if (!bound) throw std::runtime_error("no free port on 127.0.0.1");
  return ntohs(address.sin_port);
}

}  // namespace testsupport
