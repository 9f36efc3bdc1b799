// VRXInternetPostData: the request it makes, the page and status it gives,
// and the arguments it refuses before any connection.
#include <gtest/gtest.h>
#include <testsupport/http_server.h>
#include <vrx32.h>

#include <cstring>
#include <string>

using testsupport::HttpAnswer;
using testsupport::HttpServer;

// The POST carries the given Content-Type and a Content-Length equal to the body's size; the page,
// status and size come back as from VRXInternetCGIPost.
TEST(InternetPostData, PostsTheBodyWithItsTypeAndGivesThePageWithItsStatus) {
  HttpServer server;
  server.queue(HttpAnswer::reply(202, "Accepted", "queued"));
  const std::string body = "{\"a\":\"\\u00e9\"}";
  void *page = VRXInternetPostData(server.url("/indexnow").c_str(), "application/json; charset=utf-8", body.data(),
                                   static_cast<int>(body.size()));
  ASSERT_NE(page, nullptr);
  EXPECT_STREQ(static_cast<char *>(page), "queued");
  GlobalFree(page);
  EXPECT_EQ(VRXInternetStatusCode, 202);
  EXPECT_STREQ(VRXInternetStatusText, "Accepted\r\n");
  EXPECT_EQ(VRXInternetFileSize, 6);
  EXPECT_EQ(server.requestLine(0), "POST /indexnow HTTP/1.0");
  const std::string head = server.requests()[0];
  EXPECT_NE(head.find("\r\nContent-Type: application/json; charset=utf-8\r\n"), std::string::npos) << head;
  // Content-Length is the byte count passed in, here the 14 bytes of the JSON text.
  EXPECT_NE(head.find("\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos) << head;
}

TEST(InternetPostData, AnUnansweredPostLeavesNoStatus) {
  // Nothing listens on the chosen port.
  void *page = VRXInternetPostData(
      ("http://127.0.0.1:" + std::to_string(testsupport::unusedLoopbackPort()) + "/x").c_str(), "text/plain", "a", 1);
  // As a CGI request that reached no server: a zeroed page, no status.
  ASSERT_NE(page, nullptr);
  GlobalFree(page);
  EXPECT_EQ(VRXInternetStatusCode, 0);
  EXPECT_EQ(VRXInternetFileSize, 0);
  EXPECT_STREQ(VRXInternetStatusText, "\r\n");
}

// Each case is refused with NULL: a null URL, type or body, a negative length, a URL of 147
// characters, or one with no host.
TEST(InternetPostData, RefusesUnusableArguments) {
  const std::string longUrl = "http://127.0.0.1/" + std::string(130, 'a');
  const struct {
    const char *url, *type, *body;
    int length;
  } cases[] = {
      {nullptr, "text/plain", "a", 1},
      {"http://127.0.0.1/x", nullptr, "a", 1},
      {"http://127.0.0.1/x", "text/plain", nullptr, 1},
      {"http://127.0.0.1/x", "text/plain", "a", -1},
      {longUrl.c_str(), "text/plain", "a", 1},
      {"http:///x", "text/plain", "a", 1},
  };
  for (const auto &test : cases) EXPECT_EQ(VRXInternetPostData(test.url, test.type, test.body, test.length), nullptr);
}
