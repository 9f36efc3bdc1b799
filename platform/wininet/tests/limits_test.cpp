// Connect retries, send time-outs and the whole-request deadline, against
// loopback hosts that refuse, accept without reading, stall or trickle.
#include "wininet_support.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using testsupport::HttpAnswer;
using testsupport::HttpServer;

namespace {

using Clock = std::chrono::steady_clock;

long millisecondsSince(Clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// A loopback listener that never accepts. With `fillQueue` its accept queue
// is full, so a new connection attempt gets no answer at all; otherwise
// connections are made but nothing is ever read from them.
class SilentHost {
 public:
  explicit SilentHost(bool fillQueue) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::listen(listener_, fillQueue ? 0 : 4);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length);
    port_ = ntohs(address.sin_port);
    for (int queued = 0; fillQueue && queued < 2; ++queued) {
      int client = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      ::connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address);
      clients_.push_back(client);
    }
    if (fillQueue) usleep(50000);  // let the handshakes of the fillers finish
  }
  ~SilentHost() {
    for (int client : clients_) ::close(client);
    ::close(listener_);
  }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::vector<int> clients_;
};

}  // namespace

TEST(WinInetLimits, AConnectionThatCannotBeMadeIsTriedAgainUpToTheRetryCount) {
  struct Case {
    DWORD retries;
    long atLeastMs, below;
  } cases[] = {{0, 240, 700}, {2, 720, 2000}};  // the clock may round a 250 ms wait down
  for (const Case &test : cases) {
    SilentHost host(true);
    OpenRequest open(host.host(), "/");
    open.option(INTERNET_OPTION_CONNECT_TIMEOUT, 250);
    open.option(INTERNET_OPTION_CONNECT_RETRIES, test.retries);
    auto start = Clock::now();
    EXPECT_FALSE(open.send());
    long elapsed = millisecondsSince(start);
    EXPECT_GE(elapsed, test.atLeastMs) << test.retries;
    EXPECT_LT(elapsed, test.below) << test.retries;
  }
}

TEST(WinInetLimits, ARequestThatReachedTheServerIsNeverSentAgain) {
  HttpServer server;  // nothing queued: it reads the request and hangs up
  OpenRequest open(server.host(), "/once");
  open.option(INTERNET_OPTION_CONNECT_RETRIES, 3);
  EXPECT_FALSE(open.send());
  EXPECT_TRUE(server.waitIdle(2000));
  EXPECT_EQ(server.requests().size(), 1u);

  int refused = testsupport::unusedLoopbackPort();
  OpenRequest nobody("127.0.0.1:" + std::to_string(refused), "/");
  nobody.option(INTERNET_OPTION_CONNECT_RETRIES, 3);
  EXPECT_FALSE(nobody.send());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_CANNOT_CONNECT));
}

TEST(WinInetLimits, DataThatCannotBeSentEndsAtTheDataSendTimeOut) {
  SilentHost host(false);
  OpenRequest open(host.host(), "/upload");
  open.option(INTERNET_OPTION_RECEIVE_TIMEOUT, 60000);
  open.option(INTERNET_OPTION_DATA_SEND_TIMEOUT, 300);
  // More than the loopback socket buffers take while nobody reads.
  std::string data(48 * 1024 * 1024, 'd');
  HINTERNET post = HttpOpenRequestA(open.connection, "POST", "/upload", "HTTP/1.0", nullptr, nullptr, 0, 0);
  auto start = Clock::now();
  EXPECT_FALSE(HttpSendRequestA(post, nullptr, 0, data.data(), static_cast<DWORD>(data.size())));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
  // Filling the buffers takes a while on a loaded or instrumented build; half
  // the receive time-out still tells that the send time-out ended the wait.
  EXPECT_LT(millisecondsSince(start), 30000);
}

TEST(WinInetLimits, AHostThatTricklesIsCutOffAtTheWholeRequestDeadline) {
  HttpServer server;
  HttpAnswer trickle;
  trickle.pieces.push_back("HTTP/1.0 200 OK\r\nContent-Length: 2000\r\n\r\n");
  trickle.pieces.resize(2001, "t");  // a byte every 20 ms: never idle, never done
  trickle.pauseMs = 20;
  server.queue(trickle);
  OpenRequest open(server.host(), "/trickle");
  for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT,
                       INTERNET_OPTION_DATA_SEND_TIMEOUT, INTERNET_OPTION_DATA_RECEIVE_TIMEOUT}) {
    open.option(option, 300);
  }
  open.option(INTERNET_OPTION_CONNECT_RETRIES, 1);
  // 300 ms for each of two connection attempts and each of four phases.
  auto start = Clock::now();
  ASSERT_TRUE(open.send());
  std::string body = open.readAll();
  long elapsed = millisecondsSince(start);
  EXPECT_LT(body.size(), 2000u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
  EXPECT_GE(elapsed, 1700);
  EXPECT_LT(elapsed, 3500);
}
