// The mouse and time as a person meets them: capture, dragging a title bar,
// scroll-bar arrows that repeat while held, the caret's blink, and the
// caption's minimize and maximize boxes (saved to snapshots/ to look at).
#include <winlayer/agent.h>

#include <filesystem>
#include <functional>
#include <string>

#include "window_test_support.h"

namespace {

using namespace user32_tests;

// Serves the queue until `done` or the time is up; whether `done` came true.
bool pumpUntil(const std::function<bool()> &done, DWORD milliseconds) {
  // Drives the mouse and timers through the agent's simulated clicks and drags and through raw
  // non-client messages, then checks capture changes, window positions, pixels and hit tests.
  // pumpUntil polls a condition and drains the queue between polls, so timer-driven effects such
  // as arrow repeat and caret blink get served. Recording-class windows report their messages
  // through takeSeen, which the capture test calls once to discard what came before. The caption
  // test saves a PNG of each window under snapshots/ before it reads pixels from the window DC.
  const DWORD until = GetTickCount() + milliseconds;
  while (!done()) {
    // The signed difference keeps the deadline correct across tick wraparound. For example, with
    // until at 0x10 and the tick at 0xFFFFFFF0, the difference is -32, so the loop keeps waiting.
    if (static_cast<LONG>(GetTickCount() - until) >= 0) return false;
    drainMessages();
    Sleep(5);
  }
  return true;
}

HWND topLevel(const char *title, DWORD style, int x = 100, int y = 100) {
  return CreateWindowExA(0, recordingClass(), title, style | WS_VISIBLE, x, y, 300, 200, nullptr, nullptr, nullptr,
                         nullptr);
}

TEST(Mouse, CaptureTakesTheMouseUntilReleased) {
  HWND first = topLevel("First", WS_OVERLAPPEDWINDOW), second = topLevel("Second", WS_OVERLAPPEDWINDOW, 500);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(SetCapture(first), nullptr);
  // Capture cannot be given to an invalid handle: the call returns nullptr and the first window
  // keeps capture.
  EXPECT_EQ(SetCapture(reinterpret_cast<HWND>(0x7777)), nullptr);
  EXPECT_EQ(GetCapture(), first);
  takeSeen();
  // SetCapture returns the previous holder, and only that window gets WM_CAPTURECHANGED.
  EXPECT_EQ(SetCapture(second), first);
  EXPECT_EQ(takeSeen(), (std::vector<Seen>{{first, WM_CAPTURECHANGED}}));
  // A click on the first window goes to the second, which has the mouse.
  ASSERT_TRUE(winlayer::agent::clickAt(first, 20, 20));
  EXPECT_EQ(takeSeen(), (std::vector<Seen>{{second, WM_LBUTTONDOWN}, {second, WM_LBUTTONUP}}));
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(takeSeen(), (std::vector<Seen>{{second, WM_CAPTURECHANGED}}));
  // A destroyed window loses it.
  SetCapture(first);
  DestroyWindow(first);
  EXPECT_EQ(GetCapture(), nullptr);
  DestroyWindow(second);
}

TEST(Mouse, TheTitleBarDragsItsWindow) {
  HWND window = topLevel("Drag me", WS_OVERLAPPEDWINDOW);
  // Dragging the title bar from (60,10) to (110,40) moves the window by (50,30), from (100,100) to
  // (150,130). Capture is released afterwards.
  ASSERT_TRUE(winlayer::agent::drag(window, {60, 10}, {110, 40}));
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 150);
  EXPECT_EQ(rect.top, 130);
  EXPECT_EQ(GetCapture(), nullptr);
  // The client area is no handle.
  ASSERT_TRUE(winlayer::agent::drag(window, {60, 100}, {90, 150}));
  // Draining first makes sure any pending move would already show in the rectangle.
  drainMessages();
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 150);
  EXPECT_EQ(rect.top, 130);
  DestroyWindow(window);
}

int linesDown = 0;

LRESULT CALLBACK CountingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_VSCROLL && LOWORD(wParam) == SB_LINEDOWN) ++linesDown;
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(Mouse, AScrollArrowRepeatsWhileHeld) {
  const char *name = registeredClass("ScrollCounting", CountingProcedure, COLOR_WINDOW);
  HWND window = CreateWindowExA(0, name, "Scrolling", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE, 10, 10, 200, 200,
                                nullptr, nullptr, nullptr, nullptr);
  SetScrollRange(window, SB_VERT, 0, 100, TRUE);
  RECT client{};
  GetClientRect(window, &client);
  // The point's x is the middle of the scroll bar to the right of the client area, and its y is 4
  // px above the client bottom, which is on the down arrow.
  POINT arrow{client.right + GetSystemMetrics(SM_CXVSCROLL) / 2, client.bottom - 4};
  ClientToScreen(window, &arrow);
  linesDown = 0;
  // Pressing the arrow scrolls one line at once. Further lines arrive only while the queue is
  // pumped, until WM_LBUTTONUP releases the button.
  SendMessageA(window, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(arrow.x, arrow.y));
  EXPECT_EQ(linesDown, 1);
  EXPECT_TRUE(pumpUntil([] { return linesDown >= 4; }, 3000)) << "held, it repeats";
  SendMessageA(window, WM_LBUTTONUP, 0, 0);
  const int held = linesDown;
  // The condition is never true, so this just pumps for 200 ms to let any further repeats arrive.
  pumpUntil([] { return false; }, 200);
  EXPECT_EQ(linesDown, held) << "let go, it stops";
  DestroyWindow(window);
}

TEST(Mouse, TheCaretBlinksInTheFocusedEdit) {
  HWND parent = topLevel("Caret", WS_OVERLAPPEDWINDOW);
  HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, parent, nullptr, nullptr, nullptr);
  SetFocus(edit);
  auto caretShown = [edit] {
    UpdateWindow(edit);
    HDC dc = GetDC(edit);
    // Pixel (1,10) is where the caret stands in the empty edit; it shows the window text colour
    // while the caret is on.
    const COLORREF color = GetPixel(dc, 1, 10);
    ReleaseDC(edit, dc);
    return color == GetSysColor(COLOR_WINDOWTEXT);
  };
  EXPECT_TRUE(caretShown());
  // A blink has to turn the caret off and then on again, each within three seconds.
  EXPECT_TRUE(pumpUntil([&] { return !caretShown(); }, 3000));
  EXPECT_TRUE(pumpUntil(caretShown, 3000));
  SetFocus(parent);
  // 1200 ms with no caret pixel shows the caret went away with the focus.
  EXPECT_FALSE(pumpUntil(caretShown, 1200)) << "without the focus there is no caret";
  DestroyWindow(parent);
}

TEST(Mouse, TheCaptionShowsTheBoxesItsStyleAsksFor) {
  // Of a 300-pixel sizable window: the maximize box's title bar and the minimize box's bar.
  const POINT maximizeGlyph{266, 8}, minimizeGlyph{250, 15};
  struct Case {
    DWORD style;
    int maximize, minimize;  // the colour each glyph is drawn in, -1 for no box
    LRESULT hit;
  } const cases[] = {
      {WS_OVERLAPPEDWINDOW, COLOR_BTNTEXT, COLOR_BTNTEXT, HTMAXBUTTON},
      {WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, COLOR_GRAYTEXT, COLOR_BTNTEXT, HTMAXBUTTON},
      {WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, -1, -1, HTCAPTION},
  };
  std::filesystem::create_directories("snapshots");
  for (const Case &c : cases) {
    HWND window = topLevel("Boxes", c.style);
    UpdateWindow(window);
    // The file index comes from the row's position in the table, giving caption-0.png to
    // caption-2.png.
    winlayer::agent::saveSnapshot(window, "snapshots/caption-" + std::to_string(&c - cases) + ".png");
    HDC dc = GetWindowDC(window);
    const COLORREF maximize = GetPixel(dc, maximizeGlyph.x, maximizeGlyph.y);
    const COLORREF minimize = GetPixel(dc, minimizeGlyph.x, minimizeGlyph.y);
    ReleaseDC(window, dc);
    if (c.maximize >= 0) {
      // In the second row the style has WS_MINIMIZEBOX but no WS_MAXIMIZEBOX. The maximize glyph
      // is then drawn in grey text and the minimize glyph in button text.
      EXPECT_EQ(maximize, GetSysColor(c.maximize));
      EXPECT_EQ(minimize, GetSysColor(c.minimize));
    } else {
      // With no boxes, neither point may show the button face.
      EXPECT_NE(maximize, GetSysColor(COLOR_BTNFACE));
      EXPECT_NE(minimize, GetSysColor(COLOR_BTNFACE));
    }
    RECT rect{};
    GetWindowRect(window, &rect);
    // The glyph offset is added to the window's screen origin. The hit test gives HTMAXBUTTON
    // wherever a maximize glyph is drawn, even a grey one, and HTCAPTION when no boxes are drawn.
    EXPECT_EQ(
        SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(rect.left + maximizeGlyph.x, rect.top + maximizeGlyph.y)),
        c.hit);
    DestroyWindow(window);
  }
}

}  // namespace
