// Time-outs and closing a handle from another thread while a call blocks.
#include "wininet_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using testsupport::HttpAnswer;
using testsupport::HttpServer;

namespace {

// Elapsed milliseconds on the steady clock, unaffected by changes to the wall clock.
long long millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// An answer holding only `bytes`, with `stall` set, used where the server must go quiet after
// sending them.
HttpAnswer stalled(const std::string &bytes) {
  HttpAnswer answer;
  answer.pieces.push_back(bytes);
  answer.stall = true;
  return answer;
}

}  // namespace

// The status line arrives but the head never ends, so the send must fail once the 300 ms receive
// limit passes.
TEST(WinInetTimeout, ReceiveTimeOutEndsTheWaitForTheHead) {
  HttpServer server;
  server.queue(stalled("HTTP/1.0 200 OK\r\n"));
  OpenRequest open(server.host(), "/");
  open.option(INTERNET_OPTION_RECEIVE_TIMEOUT, 300);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(open.send());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
  // The lower bound shows the limit was waited out; the upper one, far below the 30000 ms default,
  // shows the option took effect.
  EXPECT_GE(millisecondsSince(start), 250);
  EXPECT_LT(millisecondsSince(start), 5000);
}

// Activity resets the idle clock, so an answer sent in pieces succeeds while no gap reaches the
// 400 ms limit.
TEST(WinInetTimeout, SlowHeadWithinTheTimeOutIsFine) {
  HttpServer server;
  server.queue(HttpAnswer::reply(200, "OK", "late").inPieces(4, 40));
  OpenRequest open(server.host(), "/");
  open.option(INTERNET_OPTION_RECEIVE_TIMEOUT, 400);
  ASSERT_TRUE(open.send());
  EXPECT_EQ(open.readAll(), "late");
}

// Content-Length promises 10 bytes but only 3 come, so the read must first deliver those 3 and
// only then report the time-out.
TEST(WinInetTimeout, DataReceiveTimeOutDeliversWhatArrivedThenFails) {
  HttpServer server;
  server.queue(stalled("HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nabc"));
  OpenRequest open(server.host(), "/");
  open.option(INTERNET_OPTION_DATA_RECEIVE_TIMEOUT, 300);
  ASSERT_TRUE(open.send());
  char body[10];
  DWORD got = 0;
  ASSERT_TRUE(InternetReadFile(open.request, body, sizeof body, &got));
  EXPECT_EQ(std::string(body, got), "abc");
  EXPECT_FALSE(InternetReadFile(open.request, body, sizeof body, &got));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
}

// Each blocked call is freed by closing one of the handles above it.
TEST(WinInetCancel, ClosingFromAnotherThreadEndsABlockedCallPromptly) {
  // Sends block waiting for a head that never ends; reads block on a body that stops after 2 of 50
  // bytes.
  enum class Blocked { send, read };
  struct Case {
    Blocked call;
    int closeLevel;  // 0 session, 1 connection, 2 request
  } cases[] = {{Blocked::send, 0}, {Blocked::send, 2}, {Blocked::read, 1}, {Blocked::read, 2}};
  for (const Case &test : cases) {
    HttpServer server;
    server.queue(stalled(test.call == Blocked::send ? "HTTP/1.0 200 OK\r\n"
                                                    : "HTTP/1.0 200 OK\r\nContent-Length: 50\r\n\r\nab"));
    OpenRequest open(server.host(), "/");
    if (test.call == Blocked::read) {
      ASSERT_TRUE(open.send());
    }
    HINTERNET levels[] = {open.session, open.connection, open.request};
    // Closes after 200 ms, while the main thread is expected to be blocked; closing a parent must
    // cancel the request too.
    std::thread closer([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      InternetCloseHandle(levels[test.closeLevel]);
    });
    auto start = std::chrono::steady_clock::now();
    char body[50];
    // Starts non-zero so the check below shows a cancelled read reports no bytes.
    DWORD got = 7;
    BOOL result = test.call == Blocked::send ? open.send() : InternetReadFile(open.request, body, sizeof body, &got);
    DWORD error = GetLastError();
    closer.join();
    EXPECT_FALSE(result);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_INTERNET_OPERATION_CANCELLED));
    // Well above the 200 ms delay, yet far below the 30000 ms default receive limit, so only the
    // cancel can end the call in time.
    EXPECT_LT(millisecondsSince(start), 3000);
    if (test.call == Blocked::read) {
      EXPECT_EQ(got, 0u);
    }
    // The request is gone: a later call is refused, not served from freed state.
    EXPECT_FALSE(InternetReadFile(open.request, body, 1, &got));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
}
