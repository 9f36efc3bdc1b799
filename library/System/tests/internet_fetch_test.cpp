// VRXInternetReadFile against a loopback server.
#include <gtest/gtest.h>
#include <testsupport/http_server.h>
#include <vrx32.h>

#include <string>

using testsupport::HttpAnswer;
using testsupport::HttpServer;

// The host (with its port) comes from between the second and third slash,
// the path from the rest.
TEST(InternetReadFile, SplitsTheUrlIntoHostAndPath) {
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
  EXPECT_NE(server.requests()[0].find("\r\nHost: " + server.host() + "\r\n"), std::string::npos);
}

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
  EXPECT_TRUE(InternetCloseHandle(VRXhConnect));
  EXPECT_TRUE(InternetCloseHandle(VRXhOpen));
}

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
    HttpAnswer answer;
    answer.pieces.push_back(test.answer);
    server.queue(answer);
    EXPECT_EQ(VRXInternetReadFile(server.url("/x").c_str()), nullptr) << test.name;
  }
  EXPECT_EQ(VRXInternetReadFile(nullptr), nullptr);
}

TEST(InternetReadFile, OverlongUrlIsRefusedWithoutARequest) {
  HttpServer server;
  std::string url = server.url("/") + std::string(128, 'p');
  EXPECT_EQ(VRXInternetReadFile(url.c_str()), nullptr);
  EXPECT_TRUE(server.requests().empty());
}

TEST(InternetReadFile, BodyCutShortCountsOnlyWhatArrived) {
  HttpServer server;
  HttpAnswer answer;
  answer.pieces.push_back("HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n0123456789");
  server.queue(answer);
  char *page = VRXInternetReadFile(server.url("/short").c_str());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(VRXInternetFileSize, 10);
  EXPECT_STREQ(page, "0123456789");
  GlobalFree(page);
}
