// Invalidation and the stacking order: what becomes invalid when windows are
// invalidated, raised, lowered, hidden or moved, and which windows paint.
#include <testsupport/files.h>
#include <testsupport/picture.h>
#include <winlayer/agent.h>

#include <mutex>
#include <vector>

#include "window_test_support.h"

namespace {

// Every access to painted goes through this mutex.
std::mutex paintedMutex;
std::vector<HWND> painted;

LRESULT CALLBACK PaintRecorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    std::lock_guard<std::mutex> lock(paintedMutex);
    painted.push_back(window);
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Swapping empties the record while returning what was painted since the last call.
std::vector<HWND> takePainted() {
  std::lock_guard<std::mutex> lock(paintedMutex);
  std::vector<HWND> out;
  out.swap(painted);
  return out;
}

const char *paintClass() { return user32_tests::registeredClass("PaintRecorder", PaintRecorder, COLOR_BTNFACE); }

HWND topLevel(int x, int y, int width, int height, HWND owner = nullptr, DWORD exStyle = 0) {
  return CreateWindowExA(exStyle, paintClass(), "", WS_POPUP | WS_VISIBLE, x, y, width, height, owner, nullptr, nullptr,
                         nullptr);
}

HWND child(HWND parent, int x, int y, int width, int height) {
  return CreateWindowExA(0, paintClass(), "", WS_CHILD | WS_VISIBLE, x, y, width, height, parent, nullptr, nullptr,
                         nullptr);
}

// Walks the whole z-order from top to bottom and keeps only the given windows, so other windows on
// the screen do not matter. mine must not be empty, because front() is read.
std::vector<HWND> stackOf(const std::vector<HWND> &mine) {
  std::vector<HWND> order;
  for (HWND at = GetWindow(mine.front(), GW_HWNDFIRST); at != nullptr; at = GetWindow(at, GW_HWNDNEXT))
    for (HWND window : mine)
      if (window == at) order.push_back(at);
  return order;
}

RECT updateOf(HWND window) {
  RECT update{};
  // FALSE: reading the update area does not erase it.
  GetUpdateRect(window, &update, FALSE);
  return update;
}

bool validated(HWND window) {
  RECT update = updateOf(window);
  return IsRectEmpty(&update) != FALSE;
}

void expectRect(const RECT &actual, const RECT &expected) {
  EXPECT_EQ(actual.left, expected.left);
  EXPECT_EQ(actual.top, expected.top);
  EXPECT_EQ(actual.right, expected.right);
  EXPECT_EQ(actual.bottom, expected.bottom);
}

TEST(Invalidation, ReachesTheChildrenItCoversAtEveryDepthAndPaintsParentsFirst) {
  HWND parent = topLevel(0, 0, 300, 200);
  HWND left = child(parent, 10, 10, 100, 100);
  HWND inner = child(left, 20, 20, 30, 30);
  HWND right = child(parent, 200, 10, 50, 50);
  UpdateWindow(parent);
  takePainted();

  // left spans parent x and y 10 to 110, so the 0 to 60 area covers its 0 to 50. inner sits at
  // parent 30 to 60 and is covered entirely. right, at 200, lies outside.
  RECT area{0, 0, 60, 60};
  InvalidateRect(parent, &area, TRUE);
  expectRect(updateOf(left), {0, 0, 50, 50});
  expectRect(updateOf(inner), {0, 0, 30, 30});
  EXPECT_TRUE(validated(right));
  UpdateWindow(parent);
  // Parents paint before their children, down to the grandchild.
  EXPECT_EQ(takePainted(), (std::vector<HWND>{parent, left, inner}));

  // A control that is enabled again paints, with its own children; the window it sits in does not.
  EnableWindow(left, FALSE);
  EnableWindow(left, TRUE);
  UpdateWindow(parent);
  EXPECT_EQ(takePainted(), (std::vector<HWND>{left, inner}));
  // A top-level window looks the same disabled: nothing paints.
  EnableWindow(parent, FALSE);
  EnableWindow(parent, TRUE);
  UpdateWindow(parent);
  EXPECT_TRUE(takePainted().empty());
  DestroyWindow(parent);
}

TEST(Invalidation, LaterSiblingsOverAnInvalidWindowPaintAgain) {
  HWND parent = topLevel(0, 0, 300, 200);
  HWND frame = child(parent, 10, 10, 200, 100);  // drawn first, like a group box
  HWND inside = child(parent, 20, 30, 50, 20);   // drawn over it
  HWND elsewhere = child(parent, 220, 10, 50, 20);
  UpdateWindow(parent);
  takePainted();
  // inside (x 20 to 70, y 30 to 50) overlaps frame and comes later among the siblings, so it
  // paints again. elsewhere, at x 220, does not.
  InvalidateRect(frame, nullptr, TRUE);
  UpdateWindow(parent);
  EXPECT_EQ(takePainted(), (std::vector<HWND>{frame, inside}));
  (void)elsewhere;
  DestroyWindow(parent);
}

TEST(Stacking, RaisingLoweringAndTopmostFollowThePlatform) {
  HWND a = topLevel(0, 0, 50, 50);
  HWND b = topLevel(0, 0, 50, 50);
  HWND owned = topLevel(0, 0, 20, 20, a);
  HWND pinned = topLevel(0, 0, 20, 20, nullptr, WS_EX_TOPMOST);
  HWND c = topLevel(0, 0, 50, 50);
  const std::vector<HWND> mine{a, b, owned, pinned, c};
  // Each new window goes on top of the non-topmost ones. The WS_EX_TOPMOST window stays above all
  // of them.
  EXPECT_EQ(stackOf(mine), (std::vector<HWND>{pinned, c, owned, b, a}));

  // Activation brings a window to the top, its owned windows with it.
  SetActiveWindow(a);
  // a rises above c and b, and its owned window stays just above it.
  EXPECT_EQ(stackOf(mine), (std::vector<HWND>{pinned, owned, a, c, b}));
  ASSERT_TRUE(SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
  EXPECT_EQ(stackOf(mine), (std::vector<HWND>{pinned, owned, a, b, c}));
  // HWND_TOPMOST places b above the existing topmost window.
  ASSERT_TRUE(SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
  EXPECT_EQ(stackOf(mine), (std::vector<HWND>{b, pinned, owned, a, c}));
  // HWND_NOTOPMOST returns b to the top of the non-topmost windows, below pinned.
  ASSERT_TRUE(SetWindowPos(b, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
  EXPECT_EQ(stackOf(mine), (std::vector<HWND>{pinned, b, owned, a, c}));
  // An owned window never goes below its owner; below a named window is right under it.
  ASSERT_TRUE(SetWindowPos(owned, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
  EXPECT_EQ(stackOf(mine), (std::vector<HWND>{pinned, b, owned, a, c}));
  // c is placed immediately below b, above owned and a.
  ASSERT_TRUE(SetWindowPos(c, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
  EXPECT_EQ(stackOf(mine), (std::vector<HWND>{pinned, b, c, owned, a}));

  // A handle that is no window is refused, and a destroyed window leaves the order.
  SetLastError(0);
  // A handle that names no window fails with ERROR_INVALID_WINDOW_HANDLE.
  EXPECT_FALSE(SetWindowPos(c, reinterpret_cast<HWND>(0x7654321), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  DestroyWindow(b);
  EXPECT_EQ(stackOf({a, owned, pinned, c}), (std::vector<HWND>{pinned, c, owned, a}));
  for (HWND window : {a, pinned, c}) DestroyWindow(window);
}

TEST(Stacking, UncoveringInvalidatesExactlyWhatComesToLight) {
  HWND below = topLevel(100, 100, 200, 150);
  UpdateWindow(below);
  HWND above = topLevel(150, 120, 80, 60);
  UpdateWindow(above);
  EXPECT_TRUE(validated(below));

  // above moves from screen x 150–230 to 170–250. The uncovered strip is x 150–170, y 120–180,
  // which is 50–70 by 20–80 in the client of below, whose origin is (100, 100).
  SetWindowPos(above, nullptr, 170, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  expectRect(updateOf(below), {50, 20, 70, 80});  // the strip it left, in the client area below
  UpdateWindow(below);
  ShowWindow(above, SW_HIDE);
  // Hiding above uncovers screen x 170–250, which is 70–150 in below's client.
  expectRect(updateOf(below), {70, 20, 150, 80});
  UpdateWindow(below);

  // Raising the window below shows its own covered part.
  ShowWindow(above, SW_SHOWNA);
  UpdateWindow(above);
  // Raising below invalidates exactly the part that above had covered. above lies wholly inside
  // below, so it ends fully hidden and has nothing to paint.
  SetWindowPos(below, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  expectRect(updateOf(below), {70, 20, 150, 80});
  EXPECT_TRUE(validated(above));
  DestroyWindow(above);
  DestroyWindow(below);
}

TEST(Stacking, TheScreenSnapshotComposesWindowsInOrder) {
  HWND below = topLevel(100, 100, 200, 150);
  HWND above = CreateWindowExA(0, paintClass(), "", WS_POPUP | WS_BORDER | WS_VISIBLE, 150, 120, 80, 60, nullptr,
                               nullptr, nullptr, nullptr);
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  HDC dc = GetDC(above);
  RECT client{};
  GetClientRect(above, &client);
  UpdateWindow(above);
  // The white fill comes after UpdateWindow, so the window's own painting does not cover it again.
  FillRect(dc, &client, white);
  ReleaseDC(above, dc);
  testsupport::TempDir folder;
  ASSERT_TRUE(winlayer::agent::saveScreenSnapshot(folder.file("screen.png")));
  const testsupport::Picture screen = testsupport::readPng(folder.file("screen.png"));
  ASSERT_EQ(screen.width, GetSystemMetrics(SM_CXSCREEN));
  ASSERT_EQ(screen.height, GetSystemMetrics(SM_CYSCREEN));
  // 110,110 is in below but outside above; 160,130 is inside above's client; 150,120 is above's
  // top-left border pixel.
  EXPECT_EQ(screen.at(110, 110), 0xC0C0C0u);                             // the window below, uncovered
  EXPECT_EQ(screen.at(160, 130), 0xFFFFFFu);                             // the one above
  EXPECT_EQ(screen.at(150, 120), 0x000000u);                             // its border
  EXPECT_EQ(screen.at(screen.width - 5, screen.height - 5), 0x008080u);  // the desktop

  // Raised, the window below covers the other one.
  SetWindowPos(below, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ASSERT_TRUE(winlayer::agent::saveScreenSnapshot(folder.file("raised.png")));
  // After raising, the same point shows below's face.
  EXPECT_EQ(testsupport::readPng(folder.file("raised.png")).at(160, 130), 0xC0C0C0u);
  DestroyWindow(above);
  DestroyWindow(below);
}

}  // namespace
