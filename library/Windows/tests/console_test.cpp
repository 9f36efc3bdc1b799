/*
 * Tests the error console dialog, the one titled "VRX Error Messages". The tests cover opening at
 * the corner, the banner, warnings appended to the log, closing by call or by the window, buffer
 * resizing, a screenshot, the fatal path and VRXInitSystem. Each test reads the dialog's fields by
 * control ID: 1002 is the log, 1004 the platform text of the last error and 1008 its DirectDraw
 * text. SetUp resets the agent and the instance globals, and TearDown closes the console, so each
 * test starts with it closed.
 */
#include <vrx32.h>
#include <testsupport/files.h>
#include <winlayer/agent.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr char banner[] = "Lumivox Library's Debugging Dialog V 2.1\r\nOK.\r\n\r\n";
// The exact text one VRXWarningex call with the arguments used below appends: a blank-line prefix,
// the code and function, the source and line, then the message.
constexpr char internetReport[] =
    "\r\n\r\nError : 12007 : in Function : InternetOpen\r\n Source file  :System/Internet, Line 61 \r\n"
    "VRX Message:Can't open Internet";

HWND consoleWindow() { return FindWindowA(nullptr, "VRX Error Messages"); }

std::string field(int id) {
  // The largest log made here is 20 reports of 125 characters plus the banner, about 2550
  // characters.
  char text[40000] = "";
  GetDlgItemTextA(consoleWindow(), id, text, sizeof text);
  return text;
}

void pumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// Warnings whose reports are `size` characters long.
void warnSized(size_t size, int count) {
  // `frame` is the report length with the message taken out, so a message of size - frame
  // characters gives a report of exactly `size` characters.
  const size_t frame = std::string(internetReport).size() - std::string("Can't open Internet").size();
  const std::string message(size - frame, 'm');
  for (int i = 0; i < count; ++i) VRXWarningex("System/Internet", 61, "InternetOpen", message.c_str(), 12007);
}

class Console : public ::testing::Test {
 protected:
  void SetUp() override {
    winlayer::agent::reset();
    // Both instance globals point at the test executable's module before any library call.
    VRXGInstance = VRXCurrentInstance = GetModuleHandleA(nullptr);
  }
  void TearDown() override { VRXConsoleClose(); }
};

}  // namespace

TEST_F(Console, OpensAtTheCornerWithTheBannerAndClosesAgain) {
  VRXConsoleOpen();
  EXPECT_EQ(VRXConsole, 1);
  HWND window = consoleWindow();
  ASSERT_NE(window, nullptr);
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  // The window is moved away so that VRXConsoleMove can be seen putting it back at the left edge.
  SetWindowPos(window, nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_NE(VRXConsoleMove(), 0);
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 0);

  EXPECT_NE(VRXConsoleUpdate(), 0);
  EXPECT_EQ(field(1002), banner);

  VRXConsoleClose();
  EXPECT_EQ(VRXConsole, 0);
  EXPECT_FALSE(IsWindow(window));
  VRXConsoleClose();  // a second close does nothing
}

TEST_F(Console, AWarningAppendsExactlyItsFormattedText) {
  VRXConsoleOpen();
  EXPECT_NE(VRXWarningex("System/Internet", 61, "InternetOpen", "Can't open Internet", 12007), 0);
  EXPECT_EQ(field(1002), std::string(banner) + internetReport);
  // With last error 2 set, VRXConsoleUpdate puts that error's platform text into field 1004.
  SetLastError(2);
  VRXConsoleUpdate();
  EXPECT_EQ(field(1004), "The system cannot find the file specified.\r\n");
}

TEST_F(Console, ClosingByTheWindowEndsTheConsoleToo) {
  VRXConsoleOpen();
  SendMessageA(consoleWindow(), WM_CLOSE, 0, 0);
  EXPECT_EQ(VRXConsole, 0);
  EXPECT_EQ(consoleWindow(), nullptr);
  // With no console open, a warning returns 0.
  EXPECT_EQ(VRXWarningex("System/Internet", 61, "InternetOpen", "Can't open Internet", 12007), 0);
}

TEST_F(Console, BufferSizeChangesOnlyWhileOpenAndAboveAThousand) {
  const size_t bannerLength = std::string(banner).size();
  VRXConsoleChangeBufSize(1001);  // closed: ignored
  VRXConsoleOpen();
  // This size is refused, so the banner and all 20 reports stay whole: banner length + 2500
  // characters.
  VRXConsoleChangeBufSize(1000);  // too small: ignored
  warnSized(125, 20);
  EXPECT_EQ(field(1002).size(), bannerLength + 20 * 125);

  // 1000 characters of room: the eight newest reports, each whole.
  VRXConsoleChangeBufSize(1001);
  // With 1000 characters of room, only 1000 / 125 = 8 whole reports fit, so the banner and the
  // older reports are dropped and the log starts with a report's prefix.
  warnSized(125, 3);
  const std::string log = field(1002);
  EXPECT_EQ(log.size(), 8u * 125);
  EXPECT_EQ(log.compare(0, 4, "\r\n\r\n"), 0);
}

TEST_F(Console, SnapshotShowsTheFieldsAndTheLog) {
  VRXConsoleOpen();
  VRXWarningex("System/Internet", 61, "InternetOpen", "Can't open Internet", 12007);
  VRXWarningex("Windows/Dialog", 46, "VRXOpenModalDialog", "Can't open dialog box", 1813);
  // Field 1008 shows the DirectDraw text of this last-error code.
  SetLastError(0x88760005u);
  VRXConsoleUpdate();
  // Pending paint messages are handled so the snapshot shows the filled dialog.
  pumpMessages();
  std::filesystem::create_directories(SNAPSHOT_DIR);
  const std::string path = std::string(SNAPSHOT_DIR) + "/console.png";
  ASSERT_TRUE(winlayer::agent::saveSnapshot(consoleWindow(), path));
  EXPECT_TRUE(testsupport::fileExists(path));
  EXPECT_EQ(field(1008), "This object is already initialized.");
}

TEST_F(Console, AFatalErrorShowsItsBoxAndEndsTheProcess) {
  // The threadsafe style runs the statement in a fresh child process of this test binary.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        winlayer::agent::setMessageBoxHandler([](const winlayer::agent::MessageBoxRequest &box) {
          // The box is written to stderr so that EXPECT_EXIT can match its caption, text and icon
          // kind.
          std::fprintf(stderr, "[%s] %s %s\n", box.caption.c_str(), box.text.c_str(),
                       (box.type & MB_ICONMASK) == MB_ICONERROR ? "error-icon" : "other-icon");
          return IDOK;
        });
        VRXErrorex("Windows/Dialog", 131, "VRXFindDialogTemplate", "Template not found :this can lock Windows95", 1814);
      },
      ::testing::ExitedWithCode(0), "\\[I must close the application\\] Fatal Error error-icon");
}

TEST_F(Console, InitSystemQueriesTheDisplayAndWarnsOnlyWithoutTrueType) {
  VRXConsoleOpen();
  // A non-null handle and a zero depth are set so the test can see VRXInitSystem clear the one and
  // fill the other.
  VRXhWnd = reinterpret_cast<HWND>(1);
  VRXInfos.bits_per_pixel = 0;
  VRXInitSystem();
  EXPECT_EQ(VRXhWnd, nullptr);
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(VRXInfos.bits_per_pixel, GetDeviceCaps(screen, BITSPIXEL));
  ReleaseDC(nullptr, screen);
  RASTERIZER_STATUS status{};
  GetRasterizerCaps(&status, sizeof status);
  // The TrueType warning must appear exactly when the rasterizer reports TT_ENABLED off.
  const bool warned = field(1002).find("The TRUE TYPE FONTS are not enabled in your system !") != std::string::npos;
  EXPECT_EQ(warned, (status.wFlags & TT_ENABLED) == 0);
}
