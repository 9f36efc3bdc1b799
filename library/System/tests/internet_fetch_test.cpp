// VRXInternetReadFile against a loopback server.
#include <gtest/gtest.h>
#include <testsupport/http_server.h>
#include <vrx32.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of the bytes in use (its allocator interface).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

using testsupport::HttpAnswer;
using testsupport::HttpServer;

// The host (with its port) comes from between the second and third slash,
// the path from the rest.
TEST(InternetReadFile, SplitsTheUrlIntoHostAndPath) {
  // An empty tail still requests '/', and slashes after the host, even inside a query, stay in the
  // path.
  struct Case {
    std::string tail, requestLine;
  } cases[] = {
      {"/dir/page.htm", "GET /dir/page.htm HTTP/1.0"},
      {"", "GET / HTTP/1.0"},
      {"/", "GET / HTTP/1.0"},
      {"/a?b=c/d", "GET /a?b=c/d HTTP/1.0"},
  };
  HttpServer server;
  for (const Case &test : cases) {
    server.queue(HttpAnswer::reply(200, "OK", "x"));
    char *page = VRXInternetReadFile(server.url(test.tail).c_str());
    EXPECT_NE(page, nullptr) << test.tail;
    GlobalFree(page);
  }
  for (std::size_t at = 0; at < std::size(cases); ++at) EXPECT_EQ(server.requestLine(at), cases[at].requestLine);
  // The Host header carries the host with its port.
  EXPECT_NE(server.requests()[0].find("\r\nHost: " + server.host() + "\r\n"), std::string::npos);
}

// 17 body bytes give an 18-byte page with its terminator.
TEST(InternetReadFile, ReturnsTheBodyAndLeavesSessionAndConnectionOpen) {
  HttpServer server;
  server.queue(HttpAnswer::reply(200, "OK", "<html>page</html>").inPieces(5, 1));
  char *page = VRXInternetReadFile(server.url("/dir/page.htm").c_str());
  ASSERT_NE(page, nullptr);
  EXPECT_STREQ(page, "<html>page</html>");
  EXPECT_EQ(VRXInternetFileSize, 17);
  EXPECT_EQ(GlobalSize(page), 18u);
  GlobalFree(page);
  EXPECT_EQ(server.requestLine(0), "GET /dir/page.htm HTTP/1.0");
  EXPECT_NE(server.requests()[0].find("\r\nUser-Agent: ZUVI\r\n"), std::string::npos);
  // Both shared handles are still open after the call, so these closes succeed.
  EXPECT_TRUE(InternetCloseHandle(VRXhConnect));
  EXPECT_TRUE(InternetCloseHandle(VRXhOpen));
}

// Each answer yields NULL: a length that is missing, zero, unparsable, negative or past the 64 MiB
// cap, a body whose first byte is zero, or no body at all.
TEST(InternetReadFile, AnswersThatGiveNoPage) {
  struct Case {
    const char *name;
    std::string answer;
  } cases[] = {
      {"no Content-Length", "HTTP/1.0 200 OK\r\n\r\nbody"},
      {"Content-Length 0", "HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n"},
      {"malformed length", "HTTP/1.0 200 OK\r\nContent-Length: many\r\n\r\nbody"},
      {"negative length", "HTTP/1.0 200 OK\r\nContent-Length: -4\r\n\r\nbody"},
      {"length past the cap", "HTTP/1.0 200 OK\r\nContent-Length: 99999999999\r\n\r\nbody"},
      {"first byte zero", std::string("HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\n\0ab", 41)},
      {"closed before the body", "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\n"},
  };
  HttpServer server;
  for (const Case &test : cases) {
    // The explicit length 41 keeps the embedded zero of the first-byte case: 38 head bytes, then
    // the zero, 'a' and 'b'.
    HttpAnswer answer;
    answer.pieces.push_back(test.answer);
    server.queue(answer);
    EXPECT_EQ(VRXInternetReadFile(server.url("/x").c_str()), nullptr) << test.name;
  }
  EXPECT_EQ(VRXInternetReadFile(nullptr), nullptr);
}

TEST(InternetReadFile, OverlongUrlIsRefusedWithoutARequest) {
  HttpServer server;
  // 128 extra path bytes take the URL past what the call accepts, so no request reaches the
  // server.
  std::string url = server.url("/") + std::string(128, 'p');
  EXPECT_EQ(VRXInternetReadFile(url.c_str()), nullptr);
  EXPECT_TRUE(server.requests().empty());
}

// A body that does not arrive whole is no page, however it ends.
TEST(InternetReadFile, ABodyCutShortOrOfUnknownLengthGivesNoPage) {
  struct Case {
    const char *name;
    HttpAnswer answer;
  } cases[] = {
      {"closed after 10 of 100 bytes", HttpAnswer{{"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n0123456789"}}},
      {"stalled after 10 of 100 bytes",
       HttpAnswer{{"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n0123456789"}, 0, true}},
      {"two different lengths",
       HttpAnswer{{"HTTP/1.0 200 OK\r\nContent-Length: 4\r\nContent-Length: 10\r\n\r\n0123456789"}}},
  };
  // The same settings as in the CGI test: element 0 is on, so a stalled body ends in a time-out
  // rather than an open wait.
  VRXOptions[0] = 1000;
  for (int word = 1; word < 6; ++word) VRXOptions[word] = word == 1 ? 0 : 300;
  HttpServer server;
  for (const Case &test : cases) {
    server.queue(test.answer);
    EXPECT_EQ(VRXInternetReadFile(server.url("/short").c_str()), nullptr) << test.name;
  }
  // Zeroed so later calls run without the settings.
  std::fill(std::begin(VRXOptions), std::end(VRXOptions), 0);
}

// Each request closes the session and connection that the one before left.
TEST(InternetReadFile, ARequestClosesTheHandlesItReplaces) {
  HttpServer server;
  server.setHandler([](const std::string &) { return HttpAnswer::reply(200, "OK", "page"); });
  GlobalFree(VRXInternetReadFile(server.url("/a").c_str()));
  // The first call's handles are kept; VRXInternetCGIPost has closed them, so closing them again
  // fails.
  HINTERNET firstSession = VRXhOpen, firstConnection = VRXhConnect;
  char query[] = "/cgi?a=1";
  GlobalFree(VRXInternetCGIPost(server.host().c_str(), query, 0));
  EXPECT_FALSE(InternetCloseHandle(firstConnection));
  EXPECT_FALSE(InternetCloseHandle(firstSession));
#if defined(__SANITIZE_ADDRESS__)
  // Nothing stays behind a thousand requests but what the server itself
  // keeps of them, measured on as many requests closed whole.
  auto growthOver = [](const std::function<void()> &request) {
    // growthOver gives the change in bytes held by the sanitizer's allocator across 1000 calls.
    std::size_t before = __sanitizer_get_current_allocated_bytes();
    for (int call = 0; call < 1000; ++call) request();
    return static_cast<long>(__sanitizer_get_current_allocated_bytes()) - static_cast<long>(before);
  };
  // The baseline makes the same request by hand and closes its session each time, so its growth is
  // what the server keeps.
  long serverKeeps = growthOver([&] {
    HINTERNET session = InternetOpenA("ZUVI", INTERNET_OPEN_TYPE_DIRECT, "", nullptr, 0);
    HINTERNET connection = InternetConnectA(session, server.host().c_str(), 0, "", "", INTERNET_SERVICE_HTTP, 0, 0);
    HINTERNET request = HttpOpenRequestA(connection, "GET", "/a", "HTTP/1.0", nullptr, nullptr, 0, 0);
    HttpSendRequestA(request, nullptr, 0, nullptr, 0);
    InternetCloseHandle(session);
  });
  long library = growthOver([&] { GlobalFree(VRXInternetReadFile(server.url("/a").c_str())); });
  // The library may keep less than 64 KiB more than that baseline across its 1000 calls.
  EXPECT_LT(library - serverKeeps, 64 * 1024);
#endif
  // The session left by VRXInternetCGIPost is still open.
  EXPECT_TRUE(InternetCloseHandle(VRXhOpen));
}
