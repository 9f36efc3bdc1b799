// The multi-line edit: its lines, scrolling a large text to its last line,
// and typing across line breaks.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "window_test_support.h"

namespace {

// Registers a parent class that uses DefWindowProcA and creates a visible 420 x 260 top-level
// window. The fixture and the layout tests put their edit inside it, so destroying the parent also
// destroys the child.
HWND makeParent() {
  const char *name = user32_tests::registeredClass("EditParent", DefWindowProcA);
  return CreateWindowExA(0, name, "Log", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 420, 260, nullptr, nullptr, nullptr,
                         nullptr);
}

class MultiLineEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    parent = makeParent();
    // The edit covers 400 x 200 pixels of the parent. ES_AUTOVSCROLL lets the caret move below the
    // last visible line. The id 1002 is given through the menu argument, as a child's id always
    // is.
    edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0, 400, 200, parent,
                           reinterpret_cast<HMENU>(1002), nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
  }
  // Only the parent is destroyed, because the edit is a WS_CHILD and is destroyed along with it.
  void TearDown() override { DestroyWindow(parent); }
  LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(edit, message, wParam, lParam);
  }
  std::string text() {
    // The buffer has room for the terminator that GetWindowTextA writes. It is then cut to the
    // count the call returns, which drops that terminator.
    std::string out(static_cast<size_t>(GetWindowTextLengthA(edit)) + 1, '\0');
    out.resize(static_cast<size_t>(GetWindowTextA(edit, &out[0], static_cast<int>(out.size()))));
    return out;
  }
  // Whether any text is drawn in the client rows [top, bottom).
  bool inkBetween(int top, int bottom) {
    // Pending paints are finished first, so the pixels read below show the current text. Only x
    // 0..119 is scanned, and the scan stops at the first dark pixel. A pixel counts as ink when
    // R+G+B is below 384: black (0) counts, white (765) does not.
    UpdateWindow(parent);
    HDC dc = GetDC(edit);
    bool ink = false;
    for (int y = top; y < bottom && !ink; ++y)
      for (int x = 0; x < 120 && !ink; ++x) {
        const COLORREF pixel = GetPixel(dc, x, y);
        ink = GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 384;
      }
    ReleaseDC(edit, dc);
    return ink;
  }
  HWND parent = nullptr;
  HWND edit = nullptr;
};

TEST_F(MultiLineEdit, BreaksLinesAtCrLf) {
  // Character positions: "one" is at 0-2, its break at 3-4, "two" at 5-7, its break at 8-9, the
  // empty line starts at 10 with its break at 10-11, "four" is at 12-15, and the end of the text
  // is 16.
  SetWindowTextA(edit, "one\r\ntwo\r\n\r\nfour");
  EXPECT_EQ(send(EM_GETLINECOUNT), 4);
  struct Case {
    int position;
    int line;
    int lineLength;
  } cases[] = {{0, 0, 3}, {4, 0, 3}, {5, 1, 3}, {10, 2, 0}, {12, 3, 4}, {16, 3, 4}};
  for (const Case &c : cases) {
    EXPECT_EQ(send(EM_LINEFROMCHAR, c.position), c.line) << c.position;
    EXPECT_EQ(send(EM_LINELENGTH, c.position), c.lineLength) << c.position;
  }
  EXPECT_EQ(send(EM_LINEINDEX, 3), 12);
  EXPECT_EQ(send(EM_LINEINDEX, 4), -1);
  char line[16] = {};
  *reinterpret_cast<WORD *>(line) = sizeof line;
  ASSERT_EQ(send(EM_GETLINE, 3, reinterpret_cast<LPARAM>(line)), 4);
  EXPECT_EQ(std::string(line, 4), "four");
  SetWindowTextA(edit, "");
  // Even an empty edit still counts one line.
  EXPECT_EQ(send(EM_GETLINECOUNT), 1);
}

TEST_F(MultiLineEdit, ScrollsALargeTextToItsLastLine) {
  // A log of 200000 bytes whose only visible text is its last line.
  std::string log;
  // 39999 copies of "   \r\n" (5 bytes each) plus "WWWW" make 40000 lines. Blanks draw no ink, so
  // only the last line can darken pixels.
  for (int i = 0; i < 39999; ++i) log += "   \r\n";
  log += "WWWW";
  // A limit of 0 lifts the default text limit, so the whole log is accepted.
  send(EM_LIMITTEXT, 0);
  SetWindowTextA(edit, log.c_str());
  const int lines = static_cast<int>(send(EM_GETLINECOUNT));
  ASSERT_EQ(lines, 40000);
  EXPECT_FALSE(inkBetween(0, 200));

  // The edit is asked to scroll by more lines than exist, so the scroll stops at the end. The
  // first visible line must then lie within the last 20 lines and before the line count.
  send(EM_LINESCROLL, 0, lines);
  const int first = static_cast<int>(send(EM_GETFIRSTVISIBLELINE));
  EXPECT_GT(first, lines - 20);
  EXPECT_LT(first, lines);
  EXPECT_TRUE(inkBetween(0, 200));

  send(EM_SETSEL, 0, 0);
  // With the caret at position 0, scrolling to the caret brings the view back to the top.
  send(EM_SCROLLCARET);
  EXPECT_EQ(send(EM_GETFIRSTVISIBLELINE), 0);
  send(EM_LINESCROLL, 0, -5);
  EXPECT_EQ(send(EM_GETFIRSTVISIBLELINE), 0);
  // With the caret at the end of the text, scrolling to the caret reaches the same first line as
  // the earlier scroll to the end.
  send(EM_SETSEL, static_cast<WPARAM>(log.size()), static_cast<LPARAM>(log.size()));
  send(EM_SCROLLCARET);
  EXPECT_EQ(send(EM_GETFIRSTVISIBLELINE), first);
}

TEST_F(MultiLineEdit, TypesAcrossLineBreaksUnlessReadOnly) {
  SetFocus(edit);
  // A '\r' sent as WM_CHAR inserts a whole "\r\n" break, as the expected text shows.
  for (char c : std::string("ab\rcd")) send(WM_CHAR, static_cast<unsigned char>(c));
  EXPECT_EQ(text(), "ab\r\ncd");
  // The caret moves up from column 2 of "cd" to column 2 of "ab", so the X lands after "ab".
  send(WM_KEYDOWN, VK_UP);
  send(WM_CHAR, 'X');
  EXPECT_EQ(text(), "abX\r\ncd");  // the caret kept its column on the line above
  send(WM_KEYDOWN, VK_DOWN);
  // Down and Home put the caret at the start of "cd". Backspace then joins the two lines.
  send(WM_KEYDOWN, VK_HOME);
  send(WM_CHAR, '\b');  // the line break goes as a whole
  EXPECT_EQ(text(), "abXcd");
  EXPECT_EQ(send(EM_GETLINECOUNT), 1);
  EXPECT_TRUE(send(EM_GETMODIFY));

  // Once read-only, neither typing nor Delete changes the text.
  send(EM_SETREADONLY, TRUE);
  send(WM_CHAR, 'Y');
  send(WM_KEYDOWN, VK_DELETE);
  EXPECT_EQ(text(), "abXcd");
}

// Wrapped lines break after a blank and stay within the box; a box that
// scrolls sideways keeps each line whole.
TEST(MultiLineEditLayout, WrapsAtTheBoxWidthUnlessItScrollsSideways) {
  std::string words;
  while (words.size() < 200000) words += "category listing submitted ";
  struct Case {
    DWORD style;
    bool wraps;
  } cases[] = {{0, true}, {ES_AUTOHSCROLL, false}, {WS_HSCROLL, false}};
  for (const Case &c : cases) {
    HWND parent = makeParent();
    HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL | c.style, 0, 0, 300,
                                150, parent, nullptr, nullptr, nullptr);
    SendMessageA(edit, EM_LIMITTEXT, 0, 0);
    SetWindowTextA(edit, (words + "\r\nlast").c_str());
    const int lines = static_cast<int>(SendMessageA(edit, EM_GETLINECOUNT, 0, 0));
    if (!c.wraps) {
      EXPECT_EQ(lines, 2) << c.style;
      DestroyWindow(parent);
      continue;
    }
    RECT client{};
    GetClientRect(edit, &client);
    HDC dc = GetDC(edit);
    // Widths are measured with DEFAULT_GUI_FONT, against which the box's width is checked.
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_GT(lines, 2000);
    // The test samples the first, second, middle and next-to-last lines. The last line is "last",
    // which is checked separately.
    for (int line : {0, 1, lines / 2, lines - 2}) {
      const int start = static_cast<int>(SendMessageA(edit, EM_LINEINDEX, line, 0));
      const int length = static_cast<int>(SendMessageA(edit, EM_LINELENGTH, start, 0));
      std::string shown = words.substr(static_cast<size_t>(start), static_cast<size_t>(length));
      // Each sampled line starts either at the beginning of the text or right after a blank, so no
      // word is split across lines.
      EXPECT_TRUE(start == 0 || words[static_cast<size_t>(start) - 1] == ' ') << line;
      EXPECT_EQ(shown.back(), ' ') << line;  // the break comes after a blank
      // Trailing blanks are cut before measuring. The remaining visible text must fit within the
      // client width minus 2.
      shown.erase(shown.find_last_not_of(' ') + 1);
      SIZE size{};
      GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
      EXPECT_LE(size.cx, client.right - 2) << line;
    }
    ReleaseDC(edit, dc);
    EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, SendMessageA(edit, EM_LINEINDEX, lines - 1, 0), 0), 4);

    // A narrower box wraps into more lines.
    MoveWindow(edit, 0, 0, 200, 150, TRUE);
    // Re-wrapping at 200 pixels must give more lines than at 300.
    EXPECT_GT(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), lines);
    DestroyWindow(parent);
  }
}

TEST(MultiLineEditLayout, ScrollsSidewaysToKeepTheCaretInView) {
  HWND parent = makeParent();
  HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL | WS_HSCROLL, 0, 0,
                              300, 150, parent, nullptr, nullptr, nullptr);
  std::string line;
  while (line.size() < 400) line += "http://www.example.com/";
  SetWindowTextA(edit, (line + "\r\nshort").c_str());
  SetFocus(edit);
  // End moves the caret to the end of the long line, which scrolls the view more than 1000 to the
  // right.
  SendMessageA(edit, WM_KEYDOWN, VK_END, 0);
  const int scrolled = GetScrollPos(edit, SB_HORZ);
  EXPECT_GT(scrolled, 1000);
  // Down moves the caret to the end of "short", because its column is clamped to the shorter line.
  // That end is near the left, so the scroll position falls to 40 or less.
  SendMessageA(edit, WM_KEYDOWN, VK_DOWN, 0);  // onto the short line's end, just in view
  EXPECT_LE(GetScrollPos(edit, SB_HORZ), 40);
  SendMessageA(edit, WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(GetScrollPos(edit, SB_HORZ), 0);
  // A page right moves more than 200, and SB_RIGHT reaches at least the position the long line's
  // end needed.
  SendMessageA(edit, WM_HSCROLL, SB_PAGERIGHT, 0);
  EXPECT_GT(GetScrollPos(edit, SB_HORZ), 200);
  SendMessageA(edit, WM_HSCROLL, SB_RIGHT, 0);
  EXPECT_GE(GetScrollPos(edit, SB_HORZ), scrolled);
  DestroyWindow(parent);
}

}  // namespace
