// The connectivity test, closing the shared handles, credentials and the
// time-out settings.
#include <gtest/gtest.h>
#include <testsupport/http_server.h>
#include <vrx32.h>

#include <chrono>
#include <thread>

using testsupport::HttpAnswer;
using testsupport::HttpServer;

// VRXInternetConnect sends GET / under its own User-Agent, leaves VRXhInternet equal to
// VRXhConnect, and has closed its session by the time it returns, so closing VRXhOpen again fails.
TEST(InternetConnect, SendsATestRequestAndClosesItsHandles) {
  HttpServer server;
  server.queue(HttpAnswer::reply(200, "OK", "up"));
  VRXInternetConnect(server.host().c_str());
  EXPECT_EQ(server.requestLine(0), "GET / HTTP/1.0");
  EXPECT_NE(server.requests()[0].find("\r\nUser-Agent: VuviVudo\r\n"), std::string::npos);
  EXPECT_EQ(VRXhInternet, VRXhConnect);
  EXPECT_FALSE(InternetCloseHandle(VRXhOpen));
}

// A test request that cannot be sent ends the program.
TEST(InternetConnectDeathTest, FailedSendIsFatal) {
  // Nothing listens on this port, so the test request cannot be sent, and the program exits with
  // code 0.
  std::string server = "127.0.0.1:" + std::to_string(testsupport::unusedLoopbackPort());
  EXPECT_EXIT(VRXInternetConnect(server.c_str()), testing::ExitedWithCode(0), "");
}

TEST(InternetClose, StopsAtTheFirstHandleThatWillNotClose) {
  VRXhOpen = InternetOpenA("test", INTERNET_OPEN_TYPE_DIRECT, "", nullptr, 0);
  VRXhConnect = InternetConnectA(VRXhOpen, "127.0.0.1", 0, "", "", INTERNET_SERVICE_HTTP, 0, 0);
  VRXhReq = HttpOpenRequestA(VRXhConnect, "GET", "/", "HTTP/1.0", nullptr, nullptr, 0, 0);
  // Closing the request in advance makes the first close inside VRXInternetClose fail; it returns
  // 0 and leaves the connection open, as the next line shows.
  ASSERT_TRUE(InternetCloseHandle(VRXhReq));
  EXPECT_EQ(VRXInternetClose(), 0);
  EXPECT_TRUE(InternetCloseHandle(VRXhConnect));  // left open
  // Fresh request and connection handles, all closable, so this time every close succeeds and the
  // result is non-zero.
  VRXhReq = HttpOpenRequestA(InternetConnectA(VRXhOpen, "127.0.0.1", 0, "", "", INTERNET_SERVICE_HTTP, 0, 0), "GET",
                             "/", "HTTP/1.0", nullptr, nullptr, 0, 0);
  VRXhConnect = InternetConnectA(VRXhOpen, "127.0.0.1", 0, "", "", INTERNET_SERVICE_HTTP, 0, 0);
  EXPECT_NE(VRXInternetClose(), 0);
}

TEST(InternetSetPassword, CredentialsReachTheRequest) {
  HttpServer server;
  server.queue(HttpAnswer::reply(200, "OK", "in"));
  VRXhOpen = InternetOpenA("test", INTERNET_OPEN_TYPE_DIRECT, "", nullptr, 0);
  VRXhConnect = InternetConnectA(VRXhOpen, server.host().c_str(), 0, "", "", INTERNET_SERVICE_HTTP, 0, 0);
  // Credentials are set on VRXhConnect; the request opened from it afterwards carries them as a
  // Basic Authorization header.
  EXPECT_NE(VRXInternetSetPassword("user", "pw"), 0);
  HINTERNET request = HttpOpenRequestA(VRXhConnect, "GET", "/", "HTTP/1.0", nullptr, nullptr, 0, 0);
  ASSERT_TRUE(HttpSendRequestA(request, nullptr, 0, nullptr, 0));
  EXPECT_NE(server.requests()[0].find("\r\nAuthorization: Basic dXNlcjpwdw==\r\n"), std::string::npos);
  InternetCloseHandle(VRXhOpen);
  EXPECT_EQ(VRXInternetSetPassword("user", "pw"), 0);  // the connection is gone
}

// Element 0 switches the settings on: without it a stalled server keeps the
// request waiting until the handle is closed; with it the receive time-out
// ends the wait.
TEST(InternetOptions, ApplyOnlyWhenTheFirstElementIsSet) {
  for (DWORD connectTimeout : {0u, 5000u}) {
    HttpServer server;
    HttpAnswer stalled;
    stalled.pieces.push_back("HTTP/1.0 200 OK\r\n");
    stalled.stall = true;
    server.queue(stalled);
    // Element 0 is tried at 0 and at 5000 while the rest stay the same, so only the switch differs
    // between the two passes.
    const DWORD options[6] = {connectTimeout, 1, 5000, 200, 5000, 200};
    std::copy(std::begin(options), std::end(options), VRXOptions);
    VRXhOpen = InternetOpenA("test", INTERNET_OPEN_TYPE_DIRECT, "", nullptr, 0);
    // Applied to the session after it is opened and before the connection and request are made
    // from it.
    VRXInternetOptions();
    VRXhConnect = InternetConnectA(VRXhOpen, server.host().c_str(), 0, "", "", INTERNET_SERVICE_HTTP, 0, 0);
    HINTERNET request = HttpOpenRequestA(VRXhConnect, "GET", "/", "HTTP/1.0", nullptr, nullptr, 0, 0);
    // The session is copied for the thread, which closes it after 500 ms; without the settings
    // that close cancels the send, and with them a time-out ends the send first.
    HINTERNET session = VRXhOpen;
    std::thread stop([session] {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      InternetCloseHandle(session);
    });
    EXPECT_FALSE(HttpSendRequestA(request, nullptr, 0, nullptr, 0));
    EXPECT_EQ(GetLastError(),
              static_cast<DWORD>(connectTimeout == 0 ? ERROR_INTERNET_OPERATION_CANCELLED : ERROR_INTERNET_TIMEOUT));
    stop.join();
  }
  // Zeroed so later tests start without the settings.
  std::fill(std::begin(VRXOptions), std::end(VRXOptions), 0u);
}
