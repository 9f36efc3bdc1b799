// The desktop window: a real window that covers the screen, on which the
// top-level windows stand.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "window_test_support.h"

namespace {

TEST(DesktopWindow, IsAWindowCoveringTheScreen) {
  HWND desktop = GetDesktopWindow();
  ASSERT_NE(desktop, nullptr);
  EXPECT_EQ(GetDesktopWindow(), desktop);
  EXPECT_TRUE(IsWindow(desktop));
  EXPECT_TRUE(IsWindowVisible(desktop));
  RECT rect{}, client{};
  ASSERT_TRUE(GetWindowRect(desktop, &rect));
  ASSERT_TRUE(GetClientRect(desktop, &client));
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  EXPECT_TRUE(EqualRect(&rect, &screen));
  EXPECT_TRUE(EqualRect(&client, &screen));
  char name[16] = {};
  GetClassNameA(desktop, name, sizeof name);
  EXPECT_EQ(std::string(name), "#32769");
  // Its pixels are the screen's.
  HDC dc = GetDC(desktop);
  EXPECT_NE(dc, nullptr);
  ReleaseDC(desktop, dc);
  // Nobody destroys it, and a window made on it is a top-level window.
  EXPECT_FALSE(DestroyWindow(desktop));
  EXPECT_TRUE(IsWindow(desktop));
  HWND window = CreateWindowExA(0, user32_tests::recordingClass(), "On the desktop", WS_OVERLAPPEDWINDOW, 10, 10, 200,
                                100, desktop, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetParent(window), nullptr);
  DestroyWindow(window);
}

}  // namespace
