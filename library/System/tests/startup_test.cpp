/*
 * Checks the library's process and thread bookkeeping, its class-setting defaults, the shared
 * display record and the config line readers. The thread tests start a thread that returns at once
 * and look at the counts and instance globals only after it has ended. The class-setting test
 * starts and ends with VRXResetInternal, so every setter it calls is undone. ConfigLines writes
 * each test's text to a temporary file and opens it for reading, and TearDown closes it. Its tests
 * read the lines in order from that one open stream.
 */
#include <process.h>
#include <testsupport/files.h>
#include <vrx32.h>
#include <winlayer/screen.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Returns at once, so only the thread's start and exit matter.
DWORD WINAPI doNothing(LPVOID) { return 0; }

}  // namespace

TEST(Startup, LoadingAttachesOnceAndThreadsAreCountedInAndOut) {
  EXPECT_EQ(GetProcessCount(), 1);
  EXPECT_NE(VRXDLLInstance, nullptr);
  EXPECT_EQ(VRXDLLInstance, GetModuleHandleA("vrx32"));

  const int before = GetThreadCount();
  HANDLE thread = CreateThread(nullptr, 0, doNothing, nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  // The wait is bounded at 5000 ms. The count is compared only after the thread has ended, when
  // its arrival and departure should cancel out.
  ASSERT_EQ(WaitForSingleObject(thread, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
  CloseHandle(thread);
  EXPECT_EQ(GetThreadCount(), before);
}

TEST(Startup, ThreadAttachCopiesTheHostInstanceIntoTheCurrentOne) {
  HINSTANCE host = GetModuleHandleA(nullptr);
  VRXGInstance = host;
  // Clearing the current instance first shows that starting a thread fills it from VRXGInstance.
  VRXCurrentInstance = nullptr;
  HANDLE thread = CreateThread(nullptr, 0, doNothing, nullptr, 0, nullptr);
  WaitForSingleObject(thread, 5000);
  CloseHandle(thread);
  EXPECT_EQ(VRXCurrentInstance, host);
  // Cleared again so that later tests do not inherit the host instance.
  VRXGInstance = nullptr;
}

TEST(ClassSettings, DefaultsSettersAndReset) {
  VRXResetInternal();
  EXPECT_EQ(VRXGetInternalDialogStyle(), 0x4023u);
  EXPECT_EQ(VRXGetInternalWindowStyle(), 0x0823u);
  EXPECT_EQ(VRXGetInternalIconInstance(), VRXDLLInstance);
  EXPECT_STREQ(VRXGetInternalIconName(), "VRXICON");
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(VRXGetInternalCursor()), 32512u);
  EXPECT_EQ(VRXGetInternalCursorInstance(), VRXDLLInstance);
  EXPECT_EQ(VRXGetInternalStockObject(), 4);

  HINSTANCE host = GetModuleHandleA(nullptr);
  // Each setter returns the value now in force.
  EXPECT_EQ(VRXSetInternalDialogStyle(1), 1u);
  EXPECT_EQ(VRXSetInternalWindowStyle(2), 2u);
  EXPECT_EQ(VRXSetInternalIconInstance(host), host);
  EXPECT_STREQ(VRXSetInternalIconName("MINE"), "MINE");
  EXPECT_EQ(VRXSetInternalCursor(MAKEINTRESOURCE(32513)), MAKEINTRESOURCE(32513));
  EXPECT_EQ(VRXSetInternalCursorInstance(host), host);
  EXPECT_EQ(VRXSetInternalStockObject(0), 0);
  EXPECT_EQ(VRXGetInternalWindowStyle(), 2u);
  EXPECT_EQ(VRXInternalIconInstance, host);
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(VRXGetInternalCursor()), 32513u);

  // The second reset must undo every setter above, the icon and cursor instances included.
  VRXResetInternal();
  EXPECT_EQ(VRXGetInternalDialogStyle(), 0x4023u);
  EXPECT_EQ(VRXGetInternalIconInstance(), VRXDLLInstance);
  EXPECT_STREQ(VRXGetInternalIconName(), "VRXICON");
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(VRXGetInternalCursor()), 32512u);
  EXPECT_EQ(VRXGetInternalStockObject(), 4);
}

TEST(SharedState, DisplayRecordKeepsItsReservedRoomAndAddNumbersAdds) {
  EXPECT_EQ(sizeof VRXInfos, 388u);
  EXPECT_EQ(AddNumbers(2, 3), 5);
  EXPECT_EQ(AddNumbers(-7, 3), -4);
}

TEST(SharedState, QueryInfosReadsTheScreenIntoTheDisplayRecord) {
  const winlayer::screen::Settings saved = winlayer::screen::current();
  // 800 x 600 is wider than tall, and the millimetre comparison below depends on that.
  winlayer::screen::configure(800, 600, 8);
  VRXINFOS infos{};
  EXPECT_NE(VRXQueryInfos(&infos), 0);
  EXPECT_EQ(infos.bits_per_pixel, 8);
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(infos.horizontal_size_mm, GetDeviceCaps(screen, HORZSIZE));
  EXPECT_EQ(infos.vertical_size_mm, GetDeviceCaps(screen, VERTSIZE));
  ReleaseDC(nullptr, screen);
  EXPECT_GT(infos.horizontal_size_mm, infos.vertical_size_mm);
  EXPECT_NE(VRXhDC, nullptr);  // the released handle's value stays
  winlayer::screen::configure(saved.width, saved.height, saved.bitsPerPixel);
}

class ConfigLines : public ::testing::Test {
 protected:
  FILE *open(const std::string &content) {
    testsupport::writeFile(dir.file("config.txt"), content);
    file = std::fopen(dir.file("config.txt").c_str(), "r");
    return file;
  }
  void TearDown() override {
    if (file) std::fclose(file);
  }
  testsupport::TempDir dir;
  FILE *file = nullptr;
};

TEST_F(ConfigLines, NumbersFollowAtoiAndTheLastValueRepeatsAtTheEnd) {
  FILE *in = open("  42abc\n\n-17\n");
  EXPECT_EQ(VRXLoadint(in), 42);
  // A blank line reads as 0, as atoi gives when there are no digits. Past the last line, reads
  // keep returning -17 and VRXpp keeps that line.
  EXPECT_EQ(VRXLoadint(in), 0);
  EXPECT_EQ(VRXLoadint(in), -17);
  EXPECT_EQ(VRXLoadint(in), -17);
  EXPECT_EQ(VRXLoadint(in), -17);
  EXPECT_STREQ(VRXpp, "-17\n");
}

TEST_F(ConfigLines, NumbersOutside32BitsClampToTheNearestEnd) {
  const struct {
    const char *text;
    int expected;
  } cases[] = {
      {"2147483647", INT32_MAX},
      {"2147483648", INT32_MAX},
      {"4294967297", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"-2147483649", INT32_MIN},
      {"-4294967297", INT32_MIN},
      {"99999999999999999999999", INT32_MAX},
  };
  std::string lines;
  for (const auto &c : cases) lines += std::string(c.text) + "\n";
  FILE *in = open(lines);
  for (const auto &c : cases) EXPECT_EQ(VRXLoadint(in), c.expected) << c.text;
}

TEST_F(ConfigLines, TextLinesLoseTheNewlineAndOddBytesBecomeBlanks) {
  FILE *in = open(
      "a\tb\xE9"
      "c\r\nplain\nlast");
  char buf[1000];
  VRXLoadstr(buf, in);
  // The tab and the byte 0xE9 each become a blank, and the carriage return and newline are
  // dropped.
  EXPECT_STREQ(buf, "a b c ");
  VRXLoadstr(buf, in);
  EXPECT_STREQ(buf, "plain");
  VRXLoadstr(buf, in);
  EXPECT_STREQ(buf, "last");
  std::memset(buf, 'x', sizeof buf);  // what an untouched buffer might hold
  VRXLoadstr(buf, in);
  // Reading past the end must write an empty string rather than leave the buffer as it was.
  EXPECT_STREQ(buf, "");
}

TEST_F(ConfigLines, LongTextLinesAreCutAt999Characters) {
  FILE *in = open(std::string(1200, 'z') + "\n");
  char buf[1000];
  VRXLoadstr(buf, in);
  EXPECT_EQ(std::strlen(buf), 999u);
  VRXLoadstr(buf, in);
  // The 1200-character line comes back as 999 characters, then the remaining 201.
  EXPECT_EQ(std::string(buf), std::string(201, 'z'));
}

TEST_F(ConfigLines, RemarksAreSkippedUntilTheEndOfTheFile) {
  FILE *in = open("; remark\n12\n");
  EXPECT_EQ(VRXLoadrem(in), VRXpp);
  EXPECT_STREQ(VRXpp, "; remark\n");
  EXPECT_EQ(VRXLoadint(in), 12);
  // Once the file is exhausted, the remark reader returns nullptr.
  EXPECT_EQ(VRXLoadrem(in), nullptr);
}
