// Window icons: WM_SETICON keeps the small and the large icon, and the
// caption shows the small one (or the large one shrunk) at its left.
#include <winlayer/agent.h>

#include "window_test_support.h"

namespace {

constexpr COLORREF kIconGreen = RGB(0, 200, 0);  // every pixel of the fixture's icon

// Pixels of the icon's green at the left of the caption.
int greenInCaption(HWND window) {
  UpdateWindow(window);
  RECT outer{};
  GetWindowRect(window, &outer);
  POINT client{0, 0};
  ClientToScreen(window, &client);
  const int frame = client.x - outer.left;
  HDC dc = GetWindowDC(window);
  int green = 0;
  for (int y = frame; y < frame + GetSystemMetrics(SM_CYCAPTION); ++y)
    for (int x = frame; x < frame + 20; ++x) green += GetPixel(dc, x, y) == kIconGreen;
  ReleaseDC(window, dc);
  return green;
}

TEST(WindowIcons, SetIconKeepsBothAndTheCaptionShowsOne) {
  HICON small = LoadIconA(GetModuleHandleA(nullptr), "APPICON");
  HICON big = static_cast<HICON>(CopyImage(small, IMAGE_ICON, 32, 32, 0));
  ASSERT_NE(small, nullptr);
  struct Case {
    HICON small, big;
    bool shown;
  };
  const Case cases[] = {{nullptr, nullptr, false}, {small, nullptr, true}, {nullptr, big, true}, {small, big, true}};
  for (const Case &c : cases) {
    HWND window = CreateWindowExA(0, user32_tests::recordingClass(), "Icons", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  200, 100, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(c.small)), 0);
    EXPECT_EQ(SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(c.big)), 0);
    EXPECT_EQ(SendMessageA(window, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(c.small));
    EXPECT_EQ(SendMessageA(window, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(c.big));
    EXPECT_EQ(greenInCaption(window), c.shown ? 16 * 16 : 0);
    // Setting again hands back the previous icon.
    EXPECT_EQ(SendMessageA(window, WM_SETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(c.small));
    DestroyWindow(window);
  }
  DestroyIcon(big);
  DestroyIcon(small);
}

}  // namespace
