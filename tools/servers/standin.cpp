#include "standin.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <strings.h>

#include "standin_indexnow.h"

namespace standin {

namespace {

// The head may be up to 64 KiB and the body up to 4 MiB. Reading both shares a single 5-second
// deadline.
constexpr size_t kMaxRequestHead = 65536;
constexpr size_t kMaxRequestBody = 4 * 1024 * 1024;
constexpr int kReadTimeoutMs = 5000;

struct Route {
  const char *path;
  const char *engine;
};

// Script paths of the directories, longest first where one starts another.
constexpr Route kRoutes[] = {
    {"/cgi-shl/dbml.exe", "555-1212"},
    {"/fast/add", "Yahoo"},
    {"/cgi-bin/newurl", "AltaVista"},
    {"/cgi/info.cgi", "Excite"},
    {"/addurl.html", "HotBot"},
    {"/cgi-bin/register", "Lycos"},
    {"/cgi-bin/submit", "OpenText"},
    {"/cgi-bin/addURL.cgi", "WebCrawler"},
    {"/cgi-bin/rbox/addform.pl", "BizWiz"},
    {"/homepage", "InfoSpace"},
    {"/linkstar/bin/submit-ecard", "LinkStar"},
    {"/AddURL", "Infoseek"},
    {"/cgi-bin/submph22.pl", "MallPark"},
    {"/docs/addlist.cgi", "InfoHiway"},
    {"/cgibin/zyview.cgi/", "LinkMonster"},
    {"/indexnow", "IndexNow"},
};

// The Content-Length of a request head, 0 when it has none or an unusable one.
size_t bodyLength(const std::string &head) {
  std::istringstream lines(head);
  std::string line;
  while (std::getline(lines, line)) {
    // The header name is matched without regard to case, and the first matching line wins:
    // "content-length: 12" gives 12. A missing number or one over the body limit gives 0, so such
    // a body is read as empty.
    if (strncasecmp(line.c_str(), "Content-Length:", 15) != 0) continue;
    char *end = nullptr;
    const unsigned long long length = std::strtoull(line.c_str() + 15, &end, 10);
    return end != line.c_str() + 15 && length <= kMaxRequestBody ? static_cast<size_t>(length) : 0;
  }
  return 0;
}

int hexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

std::string percentDecoded(const std::string &text) {
  std::string plain;
  for (size_t at = 0; at < text.size(); ++at) {
    // Only well-formed escapes are decoded: "%2F" becomes "/", while "%zz" and a truncated "%2"
    // are kept as they are.
    if (text[at] == '%' && at + 2 < text.size() && hexValue(text[at + 1]) >= 0 && hexValue(text[at + 2]) >= 0) {
      plain += static_cast<char>(hexValue(text[at + 1]) * 16 + hexValue(text[at + 2]));
      at += 2;
    } else {
      plain += text[at];
    }
  }
  return plain;
}

std::string replaceAll(std::string text, const std::string &from, const std::string &to) {
  // The search resumes after the inserted text, so a replacement that contains from cannot loop.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

bool readWhole(const std::string &path, std::string &bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream content;
  content << file.rdbuf();
  bytes = content.str();
  return true;
}

std::string response(int status, const char *phrase, const std::string &body, bool withLength) {
  std::string head = "HTTP/1.0 " + std::to_string(status) + " " + phrase + "\r\nContent-Type: text/html\r\n";
  // Without Content-Length, the client can only find the end of the body when the connection
  // closes.
  if (withLength) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return head + "\r\n" + body;
}

void sendAll(int socket, const std::string &bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL makes a closed peer return an error instead of raising SIGPIPE. Any error or
    // zero count ends the send quietly.
    const ssize_t count = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (count <= 0) return;
    sent += static_cast<size_t>(count);
  }
}

}  // namespace

bool parseMode(const std::string &word, Mode &mode) {
  static const std::map<std::string, Mode> kWords = {
      {"normal", Mode::normal},         {"error", Mode::error},
      {"nolength", Mode::noLength},     {"slow", Mode::slow},
      {"silent", Mode::silent},         {"accepted", Mode::accepted},
      {"badrequest", Mode::badRequest}, {"unprocessable", Mode::unprocessable},
      {"toomany", Mode::tooMany}};
  const auto found = kWords.find(word);
  // An unknown word leaves mode unchanged and returns false.
  if (found == kWords.end()) return false;
  mode = found->second;
  return true;
}

std::string engineOfPath(const std::string &path) {
  // A fully escaped request may arrive as "%2fcgi..." or "/%2fcgi...".
  std::string plain = percentDecoded(path);
  // Leading slashes collapse to one, so "//%2fcgi-bin/newurl" becomes "/cgi-bin/newurl". The first
  // route in table order whose path starts the decoded path wins, and an empty result means no
  // route.
  plain.erase(0, plain.find_first_not_of('/'));
  plain.insert(0, "/");
  for (const Route &route : kRoutes)
    if (plain.rfind(route.path, 0) == 0) return route.engine;
  return std::string();
}

Server::Server(Options options) : options_(std::move(options)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  // On failure listener_ stays -1, no thread starts and port_ is not set.
  if (listener_ < 0) return;
  const int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(options_.port));
  socklen_t length = sizeof address;
  // getsockname reads back the port actually bound, which is the one the system chose when
  // options_.port is 0.
  if (::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(listener_, 32) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
    ::close(listener_);
    listener_ = -1;
    return;
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread(&Server::acceptLoop, this);
}

Server::~Server() {
  // serve and acceptLoop each see stopping_ within one 50 ms poll. The connections are joined only
  // after the acceptor has stopped, so the vector no longer grows.
  stopping_ = true;
  if (acceptor_.joinable()) acceptor_.join();
  for (std::thread &connection : connections_) connection.join();
  if (listener_ >= 0) ::close(listener_);
}

std::string Server::host() const { return "127.0.0.1:" + std::to_string(port_); }

void Server::setMode(const std::string &engine, Mode mode) {
  std::lock_guard<std::mutex> lock(mutex_);
  modes_[engine] = mode;
}

Mode Server::modeOf(const std::string &engine) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = modes_.find(engine);
  return found == modes_.end() ? Mode::normal : found->second;
}

std::vector<std::string> Server::requestLines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requestLines_;
}

// Checks the recorded lines every 10 ms, copying them under the lock each time. A final check
// after the deadline catches a request that arrived late.
bool Server::waitForRequests(size_t count, int timeoutMs) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    if (requestLines().size() >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return requestLines().size() >= count;
}

void Server::acceptLoop() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    // The short poll timeout keeps stopping_ checked while no client connects.
    if (::poll(&waiting, 1, 50) <= 0) continue;
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    connections_.emplace_back(&Server::serve, this, client);
  }
}

void Server::record(const std::string &head, const std::string &body) {
  // Only the request line is kept in memory. The record file, when set, gets every non-empty head
  // line without CR, then the body, then a blank separator line, all written under the lock so
  // that concurrent requests do not interleave.
  const std::string line = head.substr(0, head.find("\r\n"));
  std::lock_guard<std::mutex> lock(mutex_);
  requestLines_.push_back(line);
  if (options_.recordFile.empty()) return;
  std::ofstream file(options_.recordFile, std::ios::app | std::ios::binary);
  std::istringstream lines(head);
  std::string each;
  while (std::getline(lines, each)) {
    if (!each.empty() && each.back() == '\r') each.pop_back();
    if (!each.empty()) file << each << '\n';
  }
  if (!body.empty()) file << body << '\n';
  file << '\n';
}

void Server::serve(int client) {
  std::string head;
  char chunk[4096];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadTimeoutMs);
  // Reading stops at the blank line, the size cap, shutdown, the deadline, or when recv returns 0
  // or an error. The chunk read last may already hold part of the body.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxRequestHead && !stopping_ &&
         std::chrono::steady_clock::now() < deadline) {
    pollfd waiting{client, POLLIN, 0};
    if (::poll(&waiting, 1, 50) <= 0) continue;
    const ssize_t count = ::recv(client, chunk, sizeof chunk, 0);
    if (count <= 0) break;
    head.append(chunk, static_cast<size_t>(count));
  }
  // Without a complete head, the connection is closed with no reply and nothing is recorded.
  if (head.find("\r\n\r\n") == std::string::npos) {
    ::close(client);
    return;
  }
  // The bytes after the blank line start the body. The head keeps its last CRLF, so it ends in
  // "\r\n".
  std::string body = head.substr(head.find("\r\n\r\n") + 4);
  head.erase(head.find("\r\n\r\n") + 2);
  const size_t length = bodyLength(head);
  while (body.size() < length && !stopping_ && std::chrono::steady_clock::now() < deadline) {
    pollfd waiting{client, POLLIN, 0};
    if (::poll(&waiting, 1, 50) <= 0) continue;
    const ssize_t count = ::recv(client, chunk, sizeof chunk, 0);
    if (count <= 0) break;
    body.append(chunk, static_cast<size_t>(count));
  }
  // Bytes beyond Content-Length are dropped. A body shorter than Content-Length is kept as it was
  // received.
  body.resize(std::min(body.size(), length));
  record(head, body);

  // "GET <object> HTTP/1.0"
  const std::string line = head.substr(0, head.find("\r\n"));
  const size_t start = line.find(' ');
  const size_t end = line.rfind(' ');
  // The object lies between the first and the last space, so "GET /a b HTTP/1.0" gives "/a b". A
  // line with fewer than two spaces gives "".
  const std::string object = start != std::string::npos && end > start ? line.substr(start + 1, end - start - 1) : "";
  bool closeSilently = false;
  bool pause = false;
  // The query string is cut off before routing and before any file lookup.
  const std::string answer = answerFor(object.substr(0, object.find('?')), body, closeSilently, pause);
  // In slow mode the reply waits options_.slowMs in 50 ms steps, which still lets shutdown
  // interrupt it.
  for (int waited = 0; pause && waited < options_.slowMs && !stopping_; waited += 50)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Shutting down the write side marks the end of the response, which no-length replies depend on.
  if (!closeSilently) sendAll(client, answer);
  ::shutdown(client, SHUT_WR);
  ::close(client);
}

std::string Server::indexNowAnswer(const std::string &body, Mode mode) const {
  // The mode overrides the judged verdict. accepted only turns a 200 into a 202 and leaves any
  // other verdict as it is.
  Verdict verdict = judgeIndexNow(body, options_.root);
  if (mode == Mode::badRequest) verdict = {400, "Bad Request"};
  if (mode == Mode::unprocessable) verdict = {422, "Unprocessable Entity"};
  if (mode == Mode::tooMany) verdict = {429, "Too Many Requests"};
  if (mode == Mode::accepted && verdict.status == 200) verdict = {202, "Accepted"};
  return response(
      verdict.status, verdict.phrase,
      "<HTML><BODY><P>IndexNow: " + std::to_string(verdict.status) + " " + verdict.phrase + "</P></BODY></HTML>", true);
}

std::string Server::answerFor(const std::string &path, const std::string &body, bool &closeSilently, bool &pause) {
  const std::string engine = engineOfPath(path);
  if (engine.empty()) {
    std::string body;
    const std::string file = options_.root + percentDecoded(path);
    // "/" gets a fixed page. Any path containing ".." gets a 404, and other paths are read from
    // options_.root plus the decoded path.
    if (path == "/") return response(200, "OK", "<HTML><BODY>Maker site</BODY></HTML>", true);
    if (path.find("..") != std::string::npos || !readWhole(file, body)) return response(404, "Not Found", "", true);
    // @HOST@ is replaced by this server's address, so the pages served point back at its actual
    // port.
    return response(200, "OK", replaceAll(body, "@HOST@", host()), true);
  }
  const std::string page = "<HTML><HEAD><TITLE>" + engine + "</TITLE></HEAD><BODY><H1>" + engine +
                           "</H1><P>Thank you! Your site has been added to our listing.</P></BODY></HTML>";
  const Mode mode = modeOf(engine);
  // The IndexNow route judges the body except in error, silent and slow modes. Those fall through
  // to the shared switch, so slow mode there answers with the thank-you page after the pause.
  if (engine == "IndexNow" && mode != Mode::error && mode != Mode::silent && mode != Mode::slow)
    return indexNowAnswer(body, mode);
  switch (mode) {
    case Mode::error:
      return response(500, "Internal Server Error", "<HTML><BODY><P>Script failed</P></BODY></HTML>", true);
    case Mode::noLength: return response(200, "OK", page, false);
    // Silent mode sends no bytes at all, and serve still closes the connection.
    case Mode::silent: closeSilently = true; return std::string();
    case Mode::slow: pause = true; return response(200, "OK", page, true);
    default: break;
  }
  return response(200, "OK", page, true);
}

}  // namespace standin
