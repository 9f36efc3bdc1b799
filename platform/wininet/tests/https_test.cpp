// A secure request against a loopback TLS server whose certificate is made
// for the test and trusted by nobody.
#include "wininet_support.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <testsupport/files.h>

#include <cstdlib>
#include <string>

// `environ` is handed to posix_spawnp so the server process runs with this test's environment.
extern char **environ;

namespace {

// Reports whether a TCP connection to the given loopback port succeeds. The probe socket is closed
// either way, so each call costs the server one short connection.
bool accepts(int port) {
  int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  bool connected = ::connect(probe, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  ::close(probe);
  return connected;
}

// `openssl s_server` on a free loopback port, answering GET with a page.
class TlsServer {
 public:
  explicit TlsServer(const testsupport::TempDir &folder) : port_(testsupport::unusedLoopbackPort()) {
    const std::string key = folder.file("key.pem"), certificate = folder.file("cert.pem");
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" + key +
                             "' -out '" + certificate + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) return;
    const std::string accept = "127.0.0.1:" + std::to_string(port_);
    const char *arguments[] = {"openssl", "s_server",          "-quiet", "-www",      "-accept", accept.c_str(),
                               "-cert",   certificate.c_str(), "-key",   key.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both output streams of the server go to /dev/null, so its console text does not mix with the
    // test log.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, "openssl", &actions, nullptr, const_cast<char **>(arguments), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // Polls up to 100 times, 50 ms apart (about five seconds), until the port accepts. The
    // constructor returns either way, so callers must check running().
    for (int waited = 0; pid_ > 0 && waited < 100 && !accepts(port_); ++waited) usleep(50000);
  }
  // Stops only a process this object started, and waits for it so that it is reaped.
  ~TlsServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  bool running() const { return pid_ > 0 && accepts(port_); }
  int port() const { return port_; }

 private:
  int port_;
  pid_t pid_ = -1;
};

// The base constructor opens a plain request. That request is closed and replaced by one on the
// same connection with INTERNET_FLAG_SECURE.
struct SecureRequest : OpenRequest {
  explicit SecureRequest(int port) : OpenRequest("127.0.0.1", "/", static_cast<INTERNET_PORT>(port)) {
    InternetCloseHandle(request);
    request = HttpOpenRequestA(connection, "GET", "/", "HTTP/1.0", nullptr, nullptr, INTERNET_FLAG_SECURE, 0);
  }
};

}  // namespace

TEST(WinInetHttps, ASecureRequestVerifiesThePeerAndThenCarriesThePage) {
  testsupport::TempDir folder;
  TlsServer server(folder);
  ASSERT_TRUE(server.running());

  // With default flags the self-signed certificate has no known issuer, so the send must fail with
  // ERROR_INTERNET_INVALID_CA.
  SecureRequest untrusted(server.port());
  EXPECT_FALSE(untrusted.send());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INVALID_CA));

  SecureRequest trusting(server.port());
  DWORD flags = SECURITY_FLAG_IGNORE_UNKNOWN_CA;
  ASSERT_TRUE(InternetSetOptionA(trusting.request, INTERNET_OPTION_SECURITY_FLAGS, &flags, sizeof flags));
  ASSERT_TRUE(trusting.send());
  EXPECT_EQ(trusting.query(HTTP_QUERY_STATUS_CODE), "200");
  // The server's page describes the encrypted channel it was sent over.
  const std::string page = trusting.readAll();
  // On failure, the first 400 characters of whatever came back are printed instead.
  EXPECT_NE(page.find("s_server"), std::string::npos) << page.substr(0, 400);
}
