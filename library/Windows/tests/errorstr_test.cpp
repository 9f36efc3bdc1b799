/*
 * Tests the error-text lookups. With the console flag down, nothing is written and a warning
 * returns 0. With it raised, platform messages go into VRXcBuf, and an unknown code gives an
 * internal error text. Only the extended internet error shows the server's text, in a message box
 * captioned "Internet Error".
 */
#include <vrx32.h>
#include <winlayer/agent.h>
#include <wininet.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The error texts only look at the console flag, so raising it is enough here.
class ErrorTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    winlayer::agent::reset();
    // The buffer is seeded so the tests can see whether a lookup wrote into it.
    std::strcpy(VRXcBuf, "kept");
  }
  // The flag is lowered again so that later tests start with the console closed.
  void TearDown() override { VRXConsole = 0; }
};

}  // namespace

TEST_F(ErrorTexts, WithTheConsoleClosedNothingIsLookedUp) {
  // The buffer pointer is returned even when nothing was looked up.
  EXPECT_EQ(VRXConsoleGetWindowsErrorString(2), VRXcBuf);
  EXPECT_STREQ(VRXcBuf, "kept");
  EXPECT_EQ(VRXWarningex("System/Internet", 61, "InternetOpen", "Can't open Internet", 12007), 0);
  EXPECT_STREQ(VRXcBuf, "kept");
  EXPECT_STREQ(VRXConsoleGetInternetErrorString(ERROR_INTERNET_EXTENDED_ERROR), "");
}

TEST_F(ErrorTexts, PlatformTextsGoIntoTheScratchBuffer) {
  VRXConsole = 1;
  EXPECT_EQ(VRXConsoleGetWindowsErrorString(2), VRXcBuf);
  EXPECT_STREQ(VRXcBuf, "The system cannot find the file specified.\r\n");
  // When the platform has no message for a code, the lookup returns the internal error text.
  EXPECT_STREQ(VRXConsoleGetWindowsErrorString(0x7654321), "Internal Error : FormatMessage() failed!");
  SetLastError(3);
  EXPECT_STREQ(VRXConsoleGetLastWindowsErrorString(), "The system cannot find the path specified.\r\n");
}

TEST_F(ErrorTexts, OnlyTheExtendedInternetErrorShowsTheServersText) {
  VRXConsole = 1;
  EXPECT_STREQ(VRXConsoleGetInternetErrorString(12002), "");

  // A refused connection leaves a response text behind.
  HINTERNET session = InternetOpenA("test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  // Port 1 on the loopback address, so the request below fails.
  HINTERNET connection = InternetConnectA(session, "127.0.0.1", 1, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  HINTERNET request = HttpOpenRequestA(connection, "GET", "/", nullptr, nullptr, nullptr, 0, 0);
  EXPECT_FALSE(HttpSendRequestA(request, nullptr, 0, nullptr, 0));
  InternetCloseHandle(request);
  InternetCloseHandle(connection);
  InternetCloseHandle(session);

  std::string caption, text;
  winlayer::agent::setMessageBoxHandler([&](const winlayer::agent::MessageBoxRequest &box) {
    caption = box.caption;
    text = box.text;
    return IDOK;
  });
  // The extended error shows the server's text in a message box and still returns an empty string.
  EXPECT_STREQ(VRXConsoleGetInternetErrorString(ERROR_INTERNET_EXTENDED_ERROR), "");
  winlayer::agent::setMessageBoxHandler({});
  EXPECT_EQ(caption, "Internet Error");
  EXPECT_FALSE(text.empty());
}
