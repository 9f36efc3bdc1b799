// Requests against a loopback server: what goes on the wire, what comes back.
#include "wininet_support.h"

#include <gtest/gtest.h>

using testsupport::HttpAnswer;
using testsupport::HttpServer;

// The 12-byte body is delivered split over several writes, yet Content-Length reports 12 and a
// single read below must still return all of it.
TEST(WinInetRequest, SendsTheRequestAndReadsTheBodyDeliveredInPieces) {
  HttpServer server;
  server.queue(HttpAnswer::reply(200, "OK", "hello, world").inPieces(3, 2));
  OpenRequest open(server.host(), "/dir/page.htm");
  ASSERT_TRUE(open.send());
  EXPECT_EQ(open.query(HTTP_QUERY_CONTENT_LENGTH), "12");
  EXPECT_EQ(open.query(HTTP_QUERY_STATUS_CODE), "200");
  EXPECT_EQ(open.query(HTTP_QUERY_STATUS_TEXT), "OK");

  // One read blocks until all asked bytes or the end of the body are there.
  char body[64] = {};
  // The buffer holds 64 bytes, more than the body, so the first read returns all 12 bytes. The
  // second read succeeds with 0 bytes, which marks the end of the body.
  DWORD got = 0;
  ASSERT_TRUE(InternetReadFile(open.request, body, sizeof body, &got));
  EXPECT_EQ(std::string(body, got), "hello, world");
  ASSERT_TRUE(InternetReadFile(open.request, body, sizeof body, &got));
  EXPECT_EQ(got, 0u);

  // requests() holds the raw text the server received. The searches include the surrounding CRLFs
  // so that only whole header lines match. The User-Agent is the name OpenRequest gives
  // InternetOpenA, and Host carries the port exactly as written in the server name.
  std::string request = server.requests().at(0);
  EXPECT_EQ(server.requestLine(0), "GET /dir/page.htm HTTP/1.0");
  EXPECT_NE(request.find("\r\nUser-Agent: ZUVI\r\n"), std::string::npos);
  EXPECT_NE(request.find("\r\nHost: " + server.host() + "\r\n"), std::string::npos);
}

// Each case pairs the object passed to HttpOpenRequestA with the request target expected on the
// wire. Existing escapes, dot segments and fragments pass unchanged. Spaces, tabs, CR, LF and
// bytes 0x7F and above are percent-encoded in upper case, so an embedded CRLF cannot start a new
// header line. An empty object becomes "/".
TEST(WinInetRequest, ObjectGoesOutAsGivenExceptBytesALineCannotCarry) {
  struct Case {
    std::string object, target;
  } cases[] = {
      {"", "/"},
      {"/cgi-bin/add?a=1+2&b=%41", "/cgi-bin/add?a=1+2&b=%41"},
      {"%2fcgi%2dbin%2fx?a=b", "%2fcgi%2dbin%2fx?a=b"},
      {"/a/../b#frag", "/a/../b#frag"},
      {"/a b\tc", "/a%20b%09c"},
      {"/x\r\nHost: evil", "/x%0D%0AHost:%20evil"},
      {"/\xe9\x7f", "/%E9%7F"},
  };
  // One server handles every case in order. Each answer is queued just before its request, so
  // request lines can be matched to cases by index.
  HttpServer server;
  for (const Case &test : cases) {
    server.queue(HttpAnswer::reply(200, "OK", "x"));
    OpenRequest open(server.host(), test.object);
    ASSERT_TRUE(open.send()) << test.object;
  }
  for (std::size_t at = 0; at < std::size(cases); ++at) {
    EXPECT_EQ(server.requestLine(at), "GET " + cases[at].target + " HTTP/1.0") << cases[at].object;
  }
}

TEST(WinInetRequest, PortComesFromTheServerNameOrTheArgument) {
  HttpServer server;
  server.queue(HttpAnswer::reply(200, "OK", "a"));
  server.queue(HttpAnswer::reply(200, "OK", "b"));
  OpenRequest named(server.host(), "/");
  ASSERT_TRUE(named.send());
  EXPECT_EQ(named.readAll(), "a");
  OpenRequest argument("127.0.0.1", "/", static_cast<INTERNET_PORT>(server.port()));
  ASSERT_TRUE(argument.send());
  EXPECT_EQ(argument.readAll(), "b");
}

TEST(WinInetRequest, QueryFollowsTheBufferRules) {
  HttpServer server;
  server.queue(HttpAnswer::reply(404, "Not Found", "", false, "X-Extra: 1\r\n"));
  OpenRequest open(server.host(), "/missing");
  char buffer[64];
  DWORD length = sizeof buffer;
  // Before send there is no response yet, so the query fails with
  // ERROR_INTERNET_INCORRECT_HANDLE_STATE.
  EXPECT_FALSE(HttpQueryInfoA(open.request, HTTP_QUERY_STATUS_CODE, buffer, &length, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INCORRECT_HANDLE_STATE));
  ASSERT_TRUE(open.send());

  EXPECT_EQ(open.query(HTTP_QUERY_STATUS_CODE), "404");
  EXPECT_EQ(open.query(HTTP_QUERY_STATUS_TEXT), "Not Found");
  // The raw headers start with the status line and end with the blank line, so the text ends in
  // two CRLFs.
  EXPECT_EQ(open.query(HTTP_QUERY_RAW_HEADERS_CRLF), "HTTP/1.0 404 Not Found\r\nX-Extra: 1\r\n\r\n");

  length = sizeof buffer;
  // The answer carries no Content-Length header, so asking for it fails with
  // ERROR_HTTP_HEADER_NOT_FOUND.
  EXPECT_FALSE(HttpQueryInfoA(open.request, HTTP_QUERY_CONTENT_LENGTH, buffer, &length, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HTTP_HEADER_NOT_FOUND));

  length = 9;  // "Not Found" needs 10 with its terminator
  EXPECT_FALSE(HttpQueryInfoA(open.request, HTTP_QUERY_STATUS_TEXT, buffer, &length, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // When the buffer is too short, the call writes the size it needs, terminator included, back
  // into length.
  EXPECT_EQ(length, 10u);

  DWORD code = 0;
  length = sizeof code;
  // With HTTP_QUERY_FLAG_NUMBER the value is written as a DWORD into the 4-byte buffer rather than
  // as text.
  ASSERT_TRUE(HttpQueryInfoA(open.request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &code, &length, nullptr));
  EXPECT_EQ(code, 404u);
}

TEST(WinInetRequest, BodyWithoutLengthEndsWhenTheServerCloses) {
  HttpServer server;
  std::string body(5000, 'b');
  server.queue(HttpAnswer::reply(200, "OK", body, false).inPieces(700, 1));
  OpenRequest open(server.host(), "/");
  ASSERT_TRUE(open.send());
  EXPECT_EQ(open.query(HTTP_QUERY_CONTENT_LENGTH), "<none>");
  EXPECT_EQ(open.readAll(1000), body);
}

TEST(WinInetRequest, LargeBodyArrivesWholeInSmallReads) {
  HttpServer server;
  // 3 MiB + 17 is not a multiple of the 1024-byte read step, so the last read returns only 17
  // bytes. The byte pattern mixes each position with its 4096-byte block number, so a shifted or
  // repeated block compares unequal.
  std::string body(3 * 1024 * 1024 + 17, '\0');
  for (std::size_t at = 0; at < body.size(); ++at) body[at] = static_cast<char>(at * 7 + at / 4096);
  server.queue(HttpAnswer::reply(200, "OK", body));
  OpenRequest open(server.host(), "/big");
  ASSERT_TRUE(open.send());
  // EXPECT_TRUE on == is used rather than EXPECT_EQ so that a failure does not print two 3 MiB
  // strings.
  EXPECT_TRUE(open.readAll(1024) == body);
}

TEST(WinInetRequest, ConnectionClosedMidBodyGivesTheDataThenAnError) {
  HttpServer server;
  // The header promises 100 bytes but only 10 arrive before the server closes.
  HttpAnswer answer = HttpAnswer::reply(200, "OK", "0123456789", false, "Content-Length: 100\r\n");
  server.queue(answer);
  OpenRequest open(server.host(), "/");
  ASSERT_TRUE(open.send());
  char body[200];
  DWORD got = 0;
  // The first read returns the 10 bytes that did arrive. Only the next read reports the cut: it
  // fails with 0 bytes and ERROR_INTERNET_CONNECTION_ABORTED.
  ASSERT_TRUE(InternetReadFile(open.request, body, 100, &got));
  EXPECT_EQ(std::string(body, got), "0123456789");
  EXPECT_FALSE(InternetReadFile(open.request, body, 100, &got));
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_CONNECTION_ABORTED));
}

// A 302 is handed back unchanged. Its empty body is read, and the server sees just one request, so
// the Location target was never fetched.
TEST(WinInetRequest, RedirectIsNotFollowed) {
  HttpServer server;
  server.queue(HttpAnswer::reply(302, "Found", "", true, "Location: /elsewhere\r\n"));
  OpenRequest open(server.host(), "/");
  ASSERT_TRUE(open.send());
  EXPECT_EQ(open.query(HTTP_QUERY_STATUS_CODE), "302");
  EXPECT_EQ(open.readAll(), "");
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST(WinInetRequest, RefusedConnectionAndOddServerNamesFail) {
  // unusedLoopbackPort gives a port nobody listens on, so the connection is refused.
  OpenRequest open("127.0.0.1:" + std::to_string(testsupport::unusedLoopbackPort()), "/");
  EXPECT_FALSE(open.send());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_CANNOT_CONNECT));

  for (const char *name : {"evil@127.0.0.1", "127.0.0.1#x", "127.0.0.1?x", "a b"}) {
    OpenRequest odd(name, "/");
    EXPECT_FALSE(odd.send()) << name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_NAME_NOT_RESOLVED)) << name;
  }

  // With a null buffer and size 0, the call fails with ERROR_INSUFFICIENT_BUFFER and reports a
  // needed size above 1, showing that text from the failures above is kept.
  DWORD error = 1, size = 0;
  EXPECT_FALSE(InternetGetLastResponseInfoA(&error, nullptr, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_GT(size, 1u);
}

TEST(WinInetRequest, CredentialsGoOutAsBasicAuthorization) {
  HttpServer server;
  server.queue(HttpAnswer::reply(200, "OK", "x"));
  OpenRequest open(server.host(), "/private");
  char user[] = "user", password[] = "pw";
  // The lengths 4 and 2 are the character counts without terminators. Both options are set on the
  // connection handle, and the server must then see them in an Authorization line in Basic form.
  ASSERT_TRUE(InternetSetOptionA(open.connection, INTERNET_OPTION_USERNAME, user, 4));
  ASSERT_TRUE(InternetSetOptionA(open.connection, INTERNET_OPTION_PASSWORD, password, 2));
  ASSERT_TRUE(open.send());
  EXPECT_NE(server.requests().at(0).find("\r\nAuthorization: Basic dXNlcjpwdw==\r\n"), std::string::npos);
}

// Option lengths must match the option's type, so 2 bytes for a DWORD timeout is refused. 9999 is
// not a known option, and a session handle cannot open a request directly.
TEST(WinInetRequest, HandlesAndOptionsAreChecked) {
  DWORD value = 10;
  HINTERNET session = InternetOpenA("ZUVI", INTERNET_OPEN_TYPE_DIRECT, "", nullptr, 0);
  ASSERT_NE(session, nullptr);
  EXPECT_FALSE(InternetSetOptionA(session, INTERNET_OPTION_RECEIVE_TIMEOUT, &value, 2));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_BAD_OPTION_LENGTH));
  EXPECT_FALSE(InternetSetOptionA(session, 9999, &value, sizeof value));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INVALID_OPTION));
  EXPECT_EQ(HttpOpenRequestA(session, "GET", "/", "HTTP/1.0", nullptr, nullptr, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INCORRECT_HANDLE_TYPE));

  HINTERNET connection = InternetConnectA(session, "127.0.0.1", 0, "", "", INTERNET_SERVICE_HTTP, 0, 0);
  HINTERNET request = HttpOpenRequestA(connection, "GET", "/", "HTTP/1.0", nullptr, nullptr, 0, 0);
  ASSERT_NE(request, nullptr);
  // Closing the session closes what was opened below it.
  ASSERT_TRUE(InternetCloseHandle(session));
  EXPECT_FALSE(InternetCloseHandle(request));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(InternetCloseHandle(connection));
  DWORD got = 5;
  char byte;
  EXPECT_FALSE(InternetReadFile(request, &byte, 1, &got));
  EXPECT_EQ(got, 0u);
}
