// VRXInternetCGIPost: escaping, the cut of the caller's query, the page and
// the status left behind.
#include <gtest/gtest.h>
#include <testsupport/http_server.h>
#include <vrx32.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <string>

using testsupport::HttpAnswer;
using testsupport::HttpServer;

namespace {

// Sends `query` (copied into a caller buffer) and frees the page; gives the
// buffer as the call left it.
std::string post(HttpServer &server, const std::string &query, int encode) {
  // Zeroed so that the copied query, which carries no terminator, ends at the next zero; a query
  // must stay under 512 bytes to keep one.
  char buffer[512] = {};
  std::memcpy(buffer, query.data(), query.size());
  // The call rewrites this buffer: as the cases below expect, it is left cut at its last '?', or
  // empty when there is none.
  void *page = VRXInternetCGIPost(server.host().c_str(), buffer, encode);
  EXPECT_NE(page, nullptr) << query;
  GlobalFree(page);
  return buffer;
}

}  // namespace

// Space, CR and LF become '+' in every mode; with encode 1 every other byte before the first '?'
// except letters and digits becomes lowercase %xx, while with 0 or 2 the path stays as written and
// bytes like 0xE9 and 0x01 become uppercase %XX.
TEST(InternetCGIPost, EscapesTheQueryAndCutsTheCallersBuffer) {
  struct Case {
    std::string query;
    int encode;
    std::string target, left;
  } cases[] = {
      {"/cgi-bin/x?a=b", 1, "%2fcgi%2dbin%2fx?a=b", "/cgi-bin/x"},
      {"a b\r\n", 1, "a+b++", ""},
      {"x/y", 1, "x%2fy", ""},
      {"\xe9:\t.~", 1, "%e9%3a%09%2e%7e", ""},
      {"/s?q=A+z&r=0?9", 1, "%2fs?q=A+z&r=0?9", "/s?q=A+z&r=0"},
      {"/cgi-bin/add?a=1 2", 0, "/cgi-bin/add?a=1+2", "/cgi-bin/add"},
      {"/add?t=line\r\nnext", 2, "/add?t=line++next", "/add"},
      // Bytes a request line cannot carry never reach the wire raw.
      {"/add?n=\xe9\x01", 0, "/add?n=%E9%01", "/add"},
  };
  HttpServer server;
  // One answer is queued per case because each call makes one request.
  for (const Case &test : cases) {
    server.queue(HttpAnswer::reply(200, "OK", "thanks"));
    EXPECT_EQ(post(server, test.query, test.encode), test.left) << test.query;
  }
  // Request lines are checked after the loop, indexed in the order the calls sent them.
  for (std::size_t at = 0; at < std::size(cases); ++at) {
    EXPECT_EQ(server.requestLine(at), "GET " + cases[at].target + " HTTP/1.0") << cases[at].query;
  }
  EXPECT_NE(server.requests()[0].find("\r\nUser-Agent: ZUVI\r\n"), std::string::npos);
}

// A 404 still yields its body: 11 bytes plus a terminator make the 12-byte page, and the phrase is
// kept with its CR LF.
TEST(InternetCGIPost, ReturnsThePageWithItsStatus) {
  HttpServer server;
  server.queue(HttpAnswer::reply(404, "Not Found", "<p>gone</p>").inPieces(4, 1));
  char query[] = "/cgi-bin/add?a=1";
  char *page = static_cast<char *>(VRXInternetCGIPost(server.host().c_str(), query, 0));
  ASSERT_NE(page, nullptr);
  EXPECT_STREQ(page, "<p>gone</p>");
  EXPECT_EQ(GlobalSize(page), 12u);
  EXPECT_EQ(VRXInternetFileSize, 11);
  EXPECT_EQ(VRXInternetStatusCode, 404);
  EXPECT_STREQ(VRXInternetStatusText, "Not Found\r\n");
  GlobalFree(page);
  // The call leaves its session open, so closing it here succeeds.
  EXPECT_TRUE(InternetCloseHandle(VRXhOpen));
}

// A 200-byte phrase keeps 125 bytes, so 125 plus CR LF plus the terminator fill the 128-byte
// VRXInternetStatusText.
TEST(InternetCGIPost, LongPhraseIsCutSoCrLfFits) {
  HttpServer server;
  server.queue(HttpAnswer::reply(200, std::string(200, 'p'), "x"));
  char query[] = "/q?a=1";
  GlobalFree(VRXInternetCGIPost(server.host().c_str(), query, 1));
  EXPECT_EQ(std::string(VRXInternetStatusText), std::string(125, 'p') + "\r\n");
}

// Neither answer gives a length the call will use (4000000000 is past the 64 MiB cap), so of the
// 6000 body bytes it reads 5120 into a 5121-byte page whose last byte is zero.
TEST(InternetCGIPost, UnusableLengthReadsUpTo5120BytesAndTheZeroAfterThem) {
  struct Case {
    const char *name;
    std::string head;
  } cases[] = {
      {"no Content-Length", "HTTP/1.0 200 OK\r\n\r\n"},
      {"length past the cap", "HTTP/1.0 200 OK\r\nContent-Length: 4000000000\r\n\r\n"},
  };
  HttpServer server;
  for (const Case &test : cases) {
    HttpAnswer answer;
    answer.pieces.push_back(test.head + std::string(6000, 'b'));
    server.queue(answer);
    char query[] = "/q?a=1";
    char *page = static_cast<char *>(VRXInternetCGIPost(server.host().c_str(), query, 0));
    ASSERT_NE(page, nullptr) << test.name;
    EXPECT_EQ(GlobalSize(page), 5121u) << test.name;
    EXPECT_EQ(VRXInternetFileSize, 5120) << test.name;
    EXPECT_EQ(page[5120], '\0') << test.name;
    GlobalFree(page);
  }
}

TEST(InternetCGIPost, RefusalsAndASilentServer) {
  HttpServer server;
  // An empty query, a null host and a 128-byte host are each refused before any request, as the
  // empty request list shows.
  char empty[] = "";
  EXPECT_EQ(VRXInternetCGIPost(server.host().c_str(), empty, 1), nullptr);
  char query[] = "/cgi/x?a=1";
  EXPECT_EQ(VRXInternetCGIPost(nullptr, query, 1), nullptr);
  // Even this refusal leaves the query cut at its '?'.
  EXPECT_STREQ(query, "/cgi/x");
  std::string longHost(128, 'h');
  char query2[] = "/cgi/x?a=1";
  EXPECT_EQ(VRXInternetCGIPost(longHost.c_str(), query2, 1), nullptr);
  EXPECT_TRUE(server.requests().empty());

  // A server that closes without answering: an empty page, not NULL.
  char query3[] = "/cgi/x?a=1";
  char *page = static_cast<char *>(VRXInternetCGIPost(server.host().c_str(), query3, 1));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page[0], '\0');
  EXPECT_EQ(VRXInternetFileSize, 0);
  // Status 0 and a bare CR LF mark that no status line arrived.
  EXPECT_EQ(VRXInternetStatusCode, 0);
  EXPECT_STREQ(VRXInternetStatusText, "\r\n");
  GlobalFree(page);
}

// A page that does not arrive whole is the empty page of an unanswered
// request; the user's time-outs bound the wait for it.
TEST(InternetCGIPost, APageCutShortIsAnUnansweredRequest) {
  struct Case {
    const char *name;
    HttpAnswer answer;
  } cases[] = {
      {"closed after 1000 of 100000 bytes",
       HttpAnswer{{"HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\n" + std::string(1000, 'x')}}},
      {"stalled after 1000 of 100000 bytes",
       HttpAnswer{{"HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\n" + std::string(1000, 'x')}, 0, true}},
      {"stalled before the head", HttpAnswer{{}, 0, true}},
      {"two different lengths",
       HttpAnswer{{"HTTP/1.0 200 OK\r\nContent-Length: 4\r\nContent-Length: 10\r\n\r\n0123456789"}}},
  };
  // Element 0 switches the settings on; with element 1 zero and the rest at 300, each bad answer
  // ends well inside the 3-second bound checked below.
  VRXOptions[0] = 1000;
  for (int word = 1; word < 6; ++word) VRXOptions[word] = word == 1 ? 0 : 300;
  HttpServer server;
  for (const Case &test : cases) {
    server.queue(test.answer);
    char query[] = "/cgi/x?a=1";
    auto start = std::chrono::steady_clock::now();
    char *page = static_cast<char *>(VRXInternetCGIPost(server.host().c_str(), query, 0));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << test.name;
    ASSERT_NE(page, nullptr) << test.name;
    EXPECT_EQ(page[0], '\0') << test.name;
    EXPECT_EQ(VRXInternetFileSize, 0) << test.name;
    EXPECT_EQ(VRXInternetStatusCode, 0) << test.name;
    GlobalFree(page);
  }
  // VRXOptions is read by every later call, so it is zeroed again.
  std::fill(std::begin(VRXOptions), std::end(VRXOptions), 0);
}
