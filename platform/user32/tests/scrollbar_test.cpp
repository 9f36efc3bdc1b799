// Scroll bars: the rules of range, page and position, the mouse on a bar's
// arrows, track and thumb, the window's own bars shown and hidden with what
// they scroll, and the list box and multi-line edit that use them.
#include <gtest/gtest.h>
#include <winlayer/agent.h>
#include <winlayer/screen.h>
#include <windows.h>

#include <climits>
#include <string>
#include <vector>

#include "window_test_support.h"

namespace {

// One recorded scroll message: the code from the low word of wParam and the position from the high
// word. Whole sequences compare field by field through vector equality.
struct Scroll {
  UINT message;
  WORD code;
  WORD position;
  bool operator==(const Scroll &other) const {
    return message == other.message && code == other.code && position == other.position;
  }
};
// Shared by every test in the file. OwnerProcedure appends to it, while makeOwner and the tests
// clear it, so each expectation sees only messages since the last clear.
std::vector<Scroll> scrolls;

LRESULT CALLBACK OwnerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // HIWORD keeps only 16 bits of the position; every position recorded here stays within that.
  if (message == WM_VSCROLL || message == WM_HSCROLL) scrolls.push_back({message, LOWORD(wParam), HIWORD(wParam)});
  return DefWindowProcA(window, message, wParam, lParam);
}

// Clears the record before creating the window, so messages meant for an earlier owner do not
// reach the next test. The style argument adds to a visible overlapped window of 400 by 300.
HWND makeOwner(DWORD style = 0) {
  const char *name = user32_tests::registeredClass("ScrollOwner", OwnerProcedure, COLOR_WINDOW);
  scrolls.clear();
  return CreateWindowExA(0, name, "Scrolling", WS_OVERLAPPEDWINDOW | WS_VISIBLE | style, 0, 0, 400, 300, nullptr,
                         nullptr, nullptr, nullptr);
}

COLORREF windowPixel(HWND window, int x, int y) {
  // UpdateWindow finishes pending painting before the read. GetWindowDC makes x and y relative to
  // the window's outer corner, with frame and bars included.
  UpdateWindow(window);
  HDC dc = GetWindowDC(window);
  const COLORREF pixel = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return pixel;
}

// The thumb is face-coloured throughout; the track only every other pixel.
bool thumbAt(HWND window, int x, int y) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // Both x and x + 1 are checked because on the track, one of any two horizontal neighbours is not
  // face-coloured.
  return windowPixel(window, x, y) == face && windowPixel(window, x + 1, y) == face;
}

// Mouse messages carry client coordinates, with x in the low word and y in the high word.
LPARAM at(int x, int y) { return MAKELPARAM(x, y); }

class ScrollBarControl : public ::testing::Test {
 protected:
  // Every test starts with a fresh owner holding a vertical bar control, 16 by 200 at (10, 10),
  // with range 0 to 99, page 10 and position 0.
  void SetUp() override {
    owner = makeOwner();
    bar = CreateWindowExA(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 10, 10, 16, 200, owner,
                          reinterpret_cast<HMENU>(7), nullptr, nullptr);
    ASSERT_NE(bar, nullptr);
    // Field order: cbSize, fMask, nMin, nMax, nPage, nPos, nTrackPos.
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 99, 10, 0, 0};
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
  }
  // Destroying the owner also destroys the bar, which is its child.
  void TearDown() override { DestroyWindow(owner); }
  HWND owner = nullptr, bar = nullptr;
};

TEST_F(ScrollBarControl, KeepsThePositionWithinRangeLessPage) {
  SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, 500, 0};
  // 500 is clamped to nMax - nPage + 1, which is 90, and SetScrollInfo returns the position it
  // kept.
  EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &info, TRUE), 90);  // 99 - 10 + 1
  // -5 is clamped to the bottom of the range, 0.
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, -5, TRUE), 90);      // the old position comes back
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
  // SBM_SETPOS returns the previous position, which is 0.
  EXPECT_EQ(SendMessageA(bar, SBM_SETPOS, 40, TRUE), 0);
  EXPECT_EQ(SendMessageA(bar, SBM_GETPOS, 0, 0), 40);
  // The range shrinks to 0 through 20 while the page stays 10 and the position 40.
  ASSERT_TRUE(SetScrollRange(bar, SB_CTL, 0, 20, TRUE));
  int low = -1, high = -1;
  ASSERT_TRUE(GetScrollRange(bar, SB_CTL, &low, &high));
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 20);
  SCROLLINFO read{sizeof read, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &read));
  // The highest allowed position is now 20 - 10 + 1 = 11.
  EXPECT_EQ(read.nPos, 11);  // a narrower range pulls the position back
  EXPECT_EQ(read.nPage, 10u);
  EXPECT_FALSE(GetScrollInfo(owner, SB_VERT, &read));  // a window without bars has none
  EXPECT_FALSE(GetScrollInfo(owner, SB_CTL, &read));

  // The widest range there is: drawn and dragged without overflow, the thumb in the middle.
  SCROLLINFO wide{sizeof wide, SIF_RANGE | SIF_PAGE | SIF_POS, INT_MIN, INT_MAX, 0, 0, 0};
  // The range is wider than an int can count and the page is 0, so the highest position is nMax
  // itself. y 100 is the middle of the 200-pixel bar, where the thumb sits. Dragging far below the
  // bar drives the track position to INT_MAX.
  EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &wide, TRUE), 0);
  UpdateWindow(owner);
  SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, at(8, 100));
  SendMessageA(bar, WM_MOUSEMOVE, MK_LBUTTON, at(8, 400));
  SCROLLINFO dragged{sizeof dragged, SIF_TRACKPOS, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &dragged));
  EXPECT_EQ(dragged.nTrackPos, INT_MAX);
  // Releasing ends the drag before TearDown destroys the windows.
  SendMessageA(bar, WM_LBUTTONUP, 0, at(8, 400));
}

TEST_F(ScrollBarControl, MousePressesScrollByLinePageAndThumb) {
  struct Case {
    const char *part;
    int y;
    WORD code;
  } cases[] = {
      {"up arrow", 4, SB_LINEUP}, {"down arrow", 195, SB_LINEDOWN}, {"track below the thumb", 150, SB_PAGEDOWN}};
  for (const Case &c : cases) {
    scrolls.clear();
    SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, at(8, c.y));
    SendMessageA(bar, WM_LBUTTONUP, 0, at(8, c.y));
    EXPECT_EQ(scrolls, (std::vector<Scroll>{{WM_VSCROLL, c.code, 0}, {WM_VSCROLL, SB_ENDSCROLL, 0}})) << c.part;
  }
  // The thumb, 10 of 100 in a track of 168 pixels, starts right below the up arrow.
  scrolls.clear();
  // 10/100 of 168 gives a thumb about 17 pixels long from y 16, so y 20 grabs it. Dragging to y
  // 300, past the bar, pins the track position at the maximum, 90.
  SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, at(8, 20));
  SendMessageA(bar, WM_MOUSEMOVE, MK_LBUTTON, at(8, 300));
  SCROLLINFO info{sizeof info, SIF_TRACKPOS | SIF_POS, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &info));
  EXPECT_EQ(info.nTrackPos, 90);
  EXPECT_EQ(info.nPos, 0);  // the owner moves the position, not the bar
  SendMessageA(bar, WM_LBUTTONUP, 0, at(8, 300));
  // SB_THUMBTRACK while moving and SB_THUMBPOSITION on release both carry the track position.
  EXPECT_EQ(scrolls,
            (std::vector<Scroll>{
                {WM_VSCROLL, SB_THUMBTRACK, 90}, {WM_VSCROLL, SB_THUMBPOSITION, 90}, {WM_VSCROLL, SB_ENDSCROLL, 0}}));

  // The keys of a focused bar scroll as its parts do.
  struct Key {
    int key;
    WORD code;
  } keys[] = {
      {VK_UP, SB_LINEUP}, {VK_RIGHT, SB_LINEDOWN}, {VK_NEXT, SB_PAGEDOWN}, {VK_HOME, SB_TOP}, {VK_END, SB_BOTTOM}};
  // The bar must have focus for the keys to reach it. On this vertical bar, VK_RIGHT still sends
  // SB_LINEDOWN.
  SetFocus(bar);
  for (const Key &k : keys) {
    scrolls.clear();
    winlayer::agent::pressKey(bar, k.key);
    EXPECT_EQ(scrolls, (std::vector<Scroll>{{WM_VSCROLL, k.code, 0}, {WM_VSCROLL, SB_ENDSCROLL, 0}})) << k.key;
  }

  // A person's click on the middle pages down; a disabled bar does nothing.
  scrolls.clear();
  // Nothing moved the position, so the thumb is still at the top. The middle of the bar is
  // therefore track below the thumb, giving SB_PAGEDOWN and then SB_ENDSCROLL.
  ASSERT_TRUE(winlayer::agent::click(bar));
  EXPECT_EQ(scrolls.size(), 2u);
  EXPECT_EQ(scrolls.front().code, SB_PAGEDOWN);
  scrolls.clear();
  // Once both arrows are disabled, a press on the up arrow sends nothing to the owner.
  EXPECT_TRUE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_BOTH));
  SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, at(8, 4));
  SendMessageA(bar, WM_LBUTTONUP, 0, at(8, 4));
  EXPECT_TRUE(scrolls.empty());
}

TEST(WindowScrollBars, ComeAndGoWithWhatTheyScroll) {
  HWND owner = makeOwner();
  RECT client{};
  GetClientRect(owner, &client);
  const LONG width = client.right, height = client.bottom;
  // Setting a range on a window without WS_VSCROLL adds the style and narrows the client area by
  // the bar's width.
  EXPECT_TRUE(SetScrollRange(owner, SB_VERT, 0, 50, TRUE));
  EXPECT_TRUE(GetWindowLongPtrA(owner, GWL_STYLE) & WS_VSCROLL);
  GetClientRect(owner, &client);
  EXPECT_EQ(client.right, width - GetSystemMetrics(SM_CXVSCROLL));

  struct Case {
    int maximum;
    UINT flags;
    bool shown;
  } cases[] = {{10, SIF_RANGE | SIF_PAGE, false},
               {10, SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, true},
               {200, SIF_RANGE | SIF_PAGE, true}};
  // The cases run in order on the same window. Page 20 covers all of the range 0 to 10, so the bar
  // hides unless SIF_DISABLENOSCROLL keeps it. A range of 0 to 200 needs scrolling and shows it.
  // The client height loses the bar's height only while it is shown.
  for (const Case &c : cases) {
    SCROLLINFO info{sizeof info, c.flags, 0, c.maximum, 20, 0, 0};
    SetScrollInfo(owner, SB_HORZ, &info, TRUE);
    EXPECT_EQ((GetWindowLongPtrA(owner, GWL_STYLE) & WS_HSCROLL) != 0, c.shown) << c.maximum << " " << c.flags;
    GetClientRect(owner, &client);
    EXPECT_EQ(client.bottom, height - (c.shown ? GetSystemMetrics(SM_CYHSCROLL) : 0));
  }
  // SB_BOTH hides both bars and clears both style bits.
  EXPECT_TRUE(ShowScrollBar(owner, SB_BOTH, FALSE));
  EXPECT_FALSE(GetWindowLongPtrA(owner, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
  DestroyWindow(owner);
}

TEST(WindowScrollBars, ThePressOnAWindowsBarScrollsTheWindow) {
  HWND owner = makeOwner();
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 99, 10, 0, 0};
  SetScrollInfo(owner, SB_VERT, &info, TRUE);
  RECT window{};
  GetWindowRect(owner, &window);
  RECT client{};
  GetClientRect(owner, &client);
  // Just right of the client area, on the vertical bar, 4 pixels above the client bottom: the down
  // arrow.
  POINT downArrow{client.right + 8, client.bottom - 4};
  ClientToScreen(owner, &downArrow);
  // WM_NCHITTEST and WM_NCLBUTTONDOWN take screen coordinates, hence ClientToScreen. The release
  // carries client coordinates.
  EXPECT_EQ(SendMessageA(owner, WM_NCHITTEST, 0, MAKELPARAM(downArrow.x, downArrow.y)), HTVSCROLL);
  SendMessageA(owner, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(downArrow.x, downArrow.y));
  SendMessageA(owner, WM_LBUTTONUP, 0, at(client.right + 8, client.bottom - 4));
  // The window's own bar sends its messages to the window's procedure, as a bar control does to
  // its owner.
  EXPECT_EQ(scrolls, (std::vector<Scroll>{{WM_VSCROLL, SB_LINEDOWN, 0}, {WM_VSCROLL, SB_ENDSCROLL, 0}}));
  DestroyWindow(owner);
}

TEST(WindowScrollBars, MultiLineEditShowsItsLastLineWithTheThumbAtTheBottom) {
  HWND owner = makeOwner();
  HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 0, 0,
                              300, 200, owner, reinterpret_cast<HMENU>(5), nullptr, nullptr);
  std::string text;
  for (int i = 0; i < 500; ++i) text += "line " + std::to_string(i) + "\r\n";
  text += "the end";
  SetWindowTextA(edit, text.c_str());
  // 500 lines, each ended by CR LF, plus the final "the end" make 501 lines.
  const int lines = static_cast<int>(SendMessageA(edit, EM_GETLINECOUNT, 0, 0));
  ASSERT_EQ(lines, 501);
  // Track ends are 16-pixel arrows plus 3 pixels, in the edit's window coordinates because thumbAt
  // reads through GetWindowDC. x 292 lies inside the bar at the right edge.
  const int trackTop = 16 + 3, trackBottom = 200 - 16 - 3;
  EXPECT_TRUE(thumbAt(edit, 300 - 8, trackTop));  // the thumb at the top
  // Scrolling by the whole line count overshoots. The edit stops at a first line that still shows
  // the last line, and the bar's position follows it.
  SendMessageA(edit, EM_LINESCROLL, 0, lines);
  const int first = static_cast<int>(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
  EXPECT_GT(first, 480);
  EXPECT_EQ(GetScrollPos(edit, SB_VERT), first);
  EXPECT_TRUE(thumbAt(edit, 300 - 8, trackBottom));
  EXPECT_FALSE(thumbAt(edit, 300 - 8, trackTop));

  // The bar's requests scroll the text.
  SendMessageA(edit, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), first - 1);
  SendMessageA(edit, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  EXPECT_EQ(GetScrollPos(edit, SB_VERT), 0);
  SendMessageA(edit, WM_VSCROLL, SB_BOTTOM, 0);
  // SB_BOTTOM returns to the same first line that the overshooting EM_LINESCROLL reached.
  EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), first);

  // A short text keeps the bar, greyed.
  SetWindowTextA(edit, "short");
  // The style bit stays set, yet neither end of the track shows a thumb.
  EXPECT_TRUE(GetWindowLongPtrA(edit, GWL_STYLE) & WS_VSCROLL);
  EXPECT_FALSE(thumbAt(edit, 300 - 8, trackTop));  // no thumb
  EXPECT_FALSE(thumbAt(edit, 300 - 8, trackBottom));
  DestroyWindow(owner);
}

TEST(WindowScrollBars, ListBoxBarsFollowItsEntriesAndExtent) {
  HWND owner = makeOwner();
  HWND list = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, 300, 200, owner,
                              reinterpret_cast<HMENU>(6), nullptr, nullptr);
  auto style = [&] { return static_cast<DWORD>(GetWindowLongPtrA(list, GWL_STYLE)); };
  // Created with both styles, the empty list box still shows neither bar.
  EXPECT_FALSE(style() & (WS_VSCROLL | WS_HSCROLL));  // nothing to scroll yet
  for (int i = 0; i < 10000; ++i)
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("Category " + std::to_string(i)).c_str()));
  EXPECT_TRUE(style() & WS_VSCROLL);
  SendMessageA(list, LB_SETCURSEL, 0, 0);
  SetFocus(list);
  // VK_END selects index 9999, and 999 presses of VK_UP bring the selection to 9000, nine tenths
  // of the way.
  winlayer::agent::pressKey(list, VK_END);
  for (int i = 0; i < 999; ++i) winlayer::agent::pressKey(list, VK_UP);
  ASSERT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 9000);
  const int top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
  EXPECT_EQ(GetScrollPos(list, SB_VERT), top);
  // The thumb stands nine tenths of the way down.
  const int trackTop = 16, trackLength = 200 - 32;
  int thumb = -1;
  // Scans down the track for the first thumb row; the loop stops as soon as one is found.
  for (int y = trackTop; y < trackTop + trackLength && thumb < 0; ++y)
    if (thumbAt(list, 300 - 8, y)) thumb = y;
  // The expected row is 16 + 168 * 9 / 10 = 167, within 8 pixels.
  EXPECT_NEAR(thumb, trackTop + trackLength * 9 / 10, 8);

  // The vertical bar pages; the horizontal one comes with an extent wider than the box.
  SendMessageA(list, WM_VSCROLL, SB_PAGEUP, 0);
  EXPECT_LT(SendMessageA(list, LB_GETTOPINDEX, 0, 0), top);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), SendMessageA(list, LB_GETTOPINDEX, 0, 0));
  // An extent of 800 is wider than the 300-pixel box, so the horizontal bar appears. An extent of
  // 100 removes it, and emptying the list removes the vertical one.
  SendMessageA(list, LB_SETHORIZONTALEXTENT, 800, 0);
  EXPECT_TRUE(style() & WS_HSCROLL);
  SendMessageA(list, WM_HSCROLL, SB_PAGERIGHT, 0);
  EXPECT_GT(GetScrollPos(list, SB_HORZ), 0);
  SendMessageA(list, LB_SETHORIZONTALEXTENT, 100, 0);
  EXPECT_FALSE(style() & WS_HSCROLL);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  EXPECT_FALSE(style() & WS_VSCROLL);
  DestroyWindow(owner);
}

TEST(WindowScrollBars, APersonScrollsAListByArrowTrackAndThumb) {
  HWND owner = makeOwner();
  HWND list = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 300, 200, owner,
                              reinterpret_cast<HMENU>(6), nullptr, nullptr);
  for (int i = 0; i < 1000; ++i)
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
  auto top = [&] { return static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0)); };
  RECT client{};
  GetClientRect(list, &client);
  // Rows counts only the items that fit whole in the client height.
  const int rows = client.bottom / static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
  // The list lies at the owner's origin, so x 292 in the owner falls on the list's bar. The down
  // arrow scrolls one line, the track a page of rows, and the up arrow one line back.
  ASSERT_TRUE(winlayer::agent::clickAt(owner, 292, 195));  // the down arrow
  EXPECT_EQ(top(), 1);
  ASSERT_TRUE(winlayer::agent::clickAt(owner, 292, 120));  // the track below the thumb
  EXPECT_EQ(top(), 1 + rows);
  ASSERT_TRUE(winlayer::agent::clickAt(owner, 292, 4));  // the up arrow
  EXPECT_EQ(top(), rows);

  // The thumb, taken where it stands and dragged to the bottom, takes the list to its end.
  int thumb = -1;
  // Scans the track (16 to 184) for the thumb's first row, then grips 3 pixels inside it.
  for (int y = 16; y < 184 && thumb < 0; ++y)
    if (thumbAt(list, 292, y)) thumb = y + 3;
  ASSERT_GT(thumb, 0);
  POINT grip{292, thumb};  // beyond the client area's right edge, on the bar
  POINT screen = grip;
  ClientToScreen(list, &screen);
  ASSERT_EQ(SendMessageA(list, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)), HTVSCROLL);
  SendMessageA(list, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(screen.x, screen.y));
  // y 400 is far below the bar, so the thumb reaches the bottom and the top index becomes 1000 -
  // rows, the last full page.
  SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, at(grip.x, 400));
  EXPECT_EQ(top(), 1000 - rows);  // the list follows the thumb while it moves
  SendMessageA(list, WM_LBUTTONUP, 0, at(grip.x, 400));
  EXPECT_EQ(top(), 1000 - rows);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 1000 - rows);
  DestroyWindow(owner);
}

TEST(ScrollBarLook, TheTrackIsTheSameLightGreyOnAnEightBitScreen) {
  // Runs at 24 and then 8 bits per pixel; the screen is set back to 1024 by 768 at 24 bits
  // afterwards, so later tests see that size.
  for (int bits : {24, 8}) {
    winlayer::screen::configure(800, 600, bits);
    HWND window =
        CreateWindowExA(0, user32_tests::recordingClass(), "Track", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE, 10,
                        10, 200, 200, nullptr, nullptr, nullptr, nullptr);
    SetScrollRange(window, SB_VERT, 0, 100, TRUE);
    UpdateWindow(window);
    RECT client{}, outer{};
    GetClientRect(window, &client);
    GetWindowRect(window, &outer);
    // Halfway across the bar and two thirds down, in the track below the thumb, which sits at the
    // top.
    POINT inTrack{client.right + GetSystemMetrics(SM_CXVSCROLL) / 2, client.bottom * 2 / 3};
    ClientToScreen(window, &inTrack);
    HDC dc = GetWindowDC(window);
    // Subtracting the window's outer corner turns screen coordinates into the window coordinates
    // that GetWindowDC uses.
    const COLORREF first = GetPixel(dc, inTrack.x - outer.left, inTrack.y - outer.top);
    const COLORREF second = GetPixel(dc, inTrack.x - outer.left + 1, inTrack.y - outer.top);
    ReleaseDC(window, dc);
    // Highlight and face side by side, both exact in every palette.
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), face = GetSysColor(COLOR_BTNFACE);
    // Either order is accepted, since which of two neighbours is highlight and which is face
    // depends on where they fall.
    EXPECT_TRUE((first == light && second == face) || (first == face && second == light)) << bits << " bits";
    DestroyWindow(window);
  }
  winlayer::screen::configure(1024, 768, 24);
}

}  // namespace
