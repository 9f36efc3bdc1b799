/*
 * Tests the helpers that open, run and close windows: VRXInitWin, VRXOpenWin and VRXOpenWinChild
 * register a class under the given name and create a window, and all three refuse to do anything
 * while VRXPrevInstance is non-zero. The main window is recorded in VRXhWnd and the message loop
 * in VRXmsg. recordingProc logs every message at or above WM_USER into seen, and the message-loop
 * test compares that log. The fixture resets winlayer's agent, points both instance globals at
 * this module and clears VRXhWnd and seen, so each test starts with no main window.
 */
#include <vrx32.h>
#include <winlayer/agent.h>
#include <winlayer/screen.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Cleared in SetUp, so it holds only the current test's messages.
std::vector<UINT> seen;

LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_USER) seen.push_back(message);
  return DefWindowProcA(window, message, wParam, lParam);
}

// VRXOpenWinChild takes a function that returns the window procedure rather than the procedure
// itself.
WNDPROC recordingProcSource() { return recordingProc; }

class Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    winlayer::agent::reset();
    VRXGInstance = VRXCurrentInstance = GetModuleHandleA(nullptr);
    VRXPrevInstance = 0;
    VRXhWnd = nullptr;
    seen.clear();
  }
  void TearDown() override { VRXPrevInstance = 0; }
  // True when a class of that name is registered for VRXCurrentInstance; used to check that
  // classes appear and are removed.
  static bool registered(const char *name) {
    WNDCLASSEXA info{};
    info.cbSize = sizeof info;
    return GetClassInfoExA(VRXCurrentInstance, name, &info) != 0;
  }
};

}  // namespace

TEST_F(Windows, InitWinLetsThePlatformPlaceItAndTitlesItWithTheClassName) {
  // Zero position and size leave the placement to the platform, and the window title is the class
  // name.
  HWND window = VRXInitWin("Demo", 0, 0, 0, 0, recordingProc);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(VRXhWnd, window);
  char title[32] = "";
  GetWindowTextA(window, title, sizeof title);
  EXPECT_STREQ(title, "Demo");
  // Pins the exact class style that VRXInitWin registers, and checks that the window has the full
  // overlapped style.
  EXPECT_EQ(VRXwndc.style, 0x0843u);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & WS_OVERLAPPEDWINDOW,
            static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
  EXPECT_TRUE(IsWindowVisible(window));
  DestroyWindow(window);
  UnregisterClassA("Demo", VRXCurrentInstance);
}

TEST_F(Windows, APreviousInstanceCreatesAndRegistersNothing) {
  // Any non-zero previous instance stops all three openers before they register a class or create
  // a window.
  VRXPrevInstance = 1;
  WNDCLASSEXA record{};
  EXPECT_EQ(VRXInitWin("PrevInit", 10, 10, 100, 100, recordingProc), nullptr);
  EXPECT_EQ(VRXOpenWin(&record, "PrevOpen", 10, 10, 100, 100, recordingProc), nullptr);
  EXPECT_EQ(VRXOpenWinChild(&record, "PrevChild", 10, 10, 100, 100, recordingProcSource, nullptr), nullptr);
  for (const char *name : {"PrevInit", "PrevOpen", "PrevChild"}) EXPECT_FALSE(registered(name)) << name;
  EXPECT_EQ(VRXhWnd, nullptr);
}

TEST_F(Windows, OpenAndCloseLeaveNoWindowAndNoClass) {
  WNDCLASSEXA record{};
  HWND window = VRXOpenWin(&record, "Opened", 30, 40, 300, 200, recordingProc);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(VRXhWnd, window);
  // The record passed in is filled with the registered class, including the library's internal
  // style.
  EXPECT_EQ(record.style, VRXGetInternalWindowStyle());
  EXPECT_TRUE(registered("Opened"));
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 30);
  // The given position and size apply to the outer window rectangle.
  EXPECT_EQ(rect.right - rect.left, 300);

  // Closing destroys the window and unregisters its class, so the same name can be opened again.
  VRXCloseWin(&record, window);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(registered("Opened"));
}

TEST_F(Windows, ChildIsACaptionedChildOfItsParentAndLeavesTheMainWindow) {
  WNDCLASSEXA parentRecord{}, childRecord{};
  HWND parent = VRXOpenWin(&parentRecord, "Parent", 0, 0, 400, 300, recordingProc);
  HWND child = VRXOpenWinChild(&childRecord, "Child", 5, 5, 100, 80, recordingProcSource, parent);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(GetParent(child), parent);
  // Opening a child leaves VRXhWnd on the parent.
  EXPECT_EQ(VRXhWnd, parent);
  // Pins the child's exact window and class styles; the record holds the procedure obtained from
  // the source function.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE)), 0x54C00000u);
  EXPECT_EQ(childRecord.style, 0x0083u);
  EXPECT_EQ(childRecord.lpfnWndProc, recordingProc);
  VRXCloseWin(&childRecord, child);
  VRXCloseWin(&parentRecord, parent);
}

TEST_F(Windows, WaitWinEndsAtTheQuitMessageAndLeavesWhatFollows) {
  WNDCLASSEXA record{};
  HWND window = VRXOpenWin(&record, "Looping", 0, 0, 100, 100, recordingProc);
  PostMessageA(window, WM_USER + 1, 0, 0);
  PostThreadMessageA(GetCurrentThreadId(), WM_QUIT, 0, 0);  // queued in order, unlike PostQuitMessage
  PostMessageA(window, WM_USER + 2, 0, 0);
  // VRXWaitWin dispatches messages until WM_QUIT, leaves that message in VRXmsg and returns 0;
  // WM_USER + 2 stays queued and is drained at the end.
  EXPECT_EQ(VRXWaitWin(), 0);
  EXPECT_EQ(VRXmsg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(seen, std::vector<UINT>{WM_USER + 1});
  VRXCloseWin(&record, window);
  // What is left is served, paints too: a pending paint would come back forever.
  MSG left;
  while (PeekMessageA(&left, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&left);
}

TEST_F(Windows, CenterWindowPutsTheWindowInTheMiddleOfTheWorkArea) {
  WNDCLASSEXA record{};
  HWND window = VRXOpenWin(&record, "Centred", 1, 1, 200, 100, recordingProc);
  EXPECT_NE(VRXCenterWindow(window), 0);
  RECT rect{};
  GetWindowRect(window, &rect);
  // For a 200x100 window, left (1024 - 200) / 2 = 412 and top 319 = (738 - 100) / 2, so the
  // expected work area is 1024 by 738.
  EXPECT_EQ(rect.left, 412);
  EXPECT_EQ(rect.top, 319);
  EXPECT_EQ(rect.right - rect.left, 200);
  EXPECT_EQ(rect.bottom - rect.top, 100);
  VRXCloseWin(&record, window);
}
