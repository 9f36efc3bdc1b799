// The list box: sorted and positional entries, selection by keyboard and
// mouse with its notifications, many entries, and directory listings.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <testsupport/files.h>
#include <winlayer/agent.h>
#include <windows.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "window_test_support.h"

namespace {

// Holds the notification codes from the child with id 1100, in the order they arrive. make and
// some tests clear it.
std::vector<WORD> selectionChanges;

LRESULT CALLBACK ParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only WM_COMMAND from id 1100 is recorded. Every message still goes to DefWindowProcA.
  if (message == WM_COMMAND && LOWORD(wParam) == 1100) selectionChanges.push_back(HIWORD(wParam));
  return DefWindowProcA(window, message, wParam, lParam);
}

class ListBox : public ::testing::Test {
 protected:
  // Each test picks the list's style. The list gets id 1100, so ParentProcedure records its
  // notifications.
  void make(DWORD style) {
    const char *name = user32_tests::registeredClass("ListParent", ParentProcedure);
    parent = CreateWindowExA(0, name, "Categories", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 260, nullptr, nullptr,
                             nullptr, nullptr);
    list = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | style, 0, 0, 300, 200, parent,
                           reinterpret_cast<HMENU>(1100), nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    // Notifications sent during creation are cleared so they do not count.
    selectionChanges.clear();
  }
  void TearDown() override { DestroyWindow(parent); }
  LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(list, message, wParam, lParam);
  }
  LRESULT add(const char *text) { return send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
  std::string entry(int index) {
    // The length plus one makes room for the terminator. The text is then cut to the count
    // LB_GETTEXT returns.
    std::string text(static_cast<size_t>(send(LB_GETTEXTLEN, index)) + 1, '\0');
    text.resize(static_cast<size_t>(send(LB_GETTEXT, index, reinterpret_cast<LPARAM>(&text[0]))));
    return text;
  }
  std::vector<std::string> entries() {
    std::vector<std::string> out;
    // The count is read again on every pass, so the loop always matches the list's current size.
    for (int i = 0; i < send(LB_GETCOUNT); ++i) out.push_back(entry(i));
    return out;
  }
  HWND parent = nullptr;
  HWND list = nullptr;
};

TEST_F(ListBox, KeepsEntriesSortedAndRefusesBadIndexes) {
  make(LBS_SORT | LBS_NOTIFY);
  EXPECT_EQ(add("music"), 0);
  // Sorting ignores case: "Arts" goes before "music", and "business" falls between them. Each
  // return value is the index where the entry landed.
  EXPECT_EQ(add("Arts"), 0);
  EXPECT_EQ(add("business"), 1);
  // LB_INSERTSTRING puts the entry at the given index even in a sorted list.
  EXPECT_EQ(send(LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("zoo")), 1);  // inserting ignores the order
  EXPECT_EQ(entries(), (std::vector<std::string>{"Arts", "zoo", "business", "music"}));
  EXPECT_EQ(send(LB_SETCURSEL, 2), 2);
  // Deleting returns the remaining count (3). The selection moves from index 2 to index 1 along
  // with its entry.
  EXPECT_EQ(send(LB_DELETESTRING, 0), 3);
  EXPECT_EQ(send(LB_GETCURSEL), 1);  // the selection stays on "business"
  // A start index of -1 searches the whole list, and the exact match ignores case, so "MUSIC"
  // finds "music" at 2.
  EXPECT_EQ(send(LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("MUSIC")), 2);
  struct Case {
    UINT message;
    WPARAM index;
  } bad[] = {{LB_GETTEXTLEN, 3}, {LB_DELETESTRING, 3}, {LB_GETITEMDATA, WPARAM(-1)}, {LB_SETCURSEL, 7}};
  for (const Case &c : bad) EXPECT_EQ(send(c.message, c.index), LB_ERR) << c.message;
  EXPECT_EQ(send(LB_GETCURSEL), LB_ERR);  // a bad index clears the selection
  EXPECT_EQ(send(LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), LB_ERR);
  // LBN_SELCHANGE is sent only for a person's actions; selections made by message send none, even
  // with LBS_NOTIFY.
  EXPECT_TRUE(selectionChanges.empty());  // changes by messages are not announced
  send(LB_RESETCONTENT);
  EXPECT_EQ(send(LB_GETCOUNT), 0);
}

TEST_F(ListBox, TypedLetterSelectsTheNextEntryStartingWithIt) {
  make(LBS_SORT | LBS_NOTIFY);
  // Sorted, the entries are apple 0, Banana 1, blueberry 2, cherry 3.
  for (const char *fruit : {"apple", "Banana", "blueberry", "cherry"}) add(fruit);
  // The prefix match ignores case, so "BL" finds blueberry.
  EXPECT_EQ(send(LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("BL")), 2);
  // The search starts after index 2, passes cherry, wraps to index 0 and finds Banana at 1.
  EXPECT_EQ(send(LB_FINDSTRING, 2, reinterpret_cast<LPARAM>("b")), 1);  // the search wraps round
  EXPECT_EQ(send(LB_FINDSTRING, 0, reinterpret_cast<LPARAM>("kiwi")), LB_ERR);
  SetFocus(list);
  // Taking the focus sends LBN_SETFOCUS, which is cleared here so only selection changes are
  // counted.
  selectionChanges.clear();  // the focus notification
  const struct {
    const char *typed;
    int selected;
  } steps[] = {{"b", 1}, {"B", 2}, {"b", 1}, {"c", 3}, {"k", 3}};
  for (const auto &step : steps) {
    ASSERT_TRUE(winlayer::agent::type(list, step.typed));
    EXPECT_EQ(send(LB_GETCURSEL), step.selected) << step.typed;
  }
  EXPECT_EQ(selectionChanges, (std::vector<WORD>(4, LBN_SELCHANGE)));
}

TEST_F(ListBox, SelectsAmongTenThousandEntriesByKeyboardAndMouse) {
  make(LBS_NOTIFY);
  // The list is unsorted, so index i holds "Category i".
  for (int i = 0; i < 10000; ++i) add(("Category " + std::to_string(i)).c_str());
  send(LB_SETCURSEL, 0);
  send(WM_KEYDOWN, VK_END);
  // End moves to 9999, and 999 presses of Up reach 9000. That is 1000 moves, each announced once.
  for (int i = 0; i < 999; ++i) send(WM_KEYDOWN, VK_UP);
  ASSERT_EQ(send(LB_GETCURSEL), 9000);
  EXPECT_EQ(entry(9000), "Category 9000");
  EXPECT_EQ(selectionChanges, std::vector<WORD>(1000, LBN_SELCHANGE));

  // The selected row is on screen and highlighted.
  const int top = static_cast<int>(send(LB_GETTOPINDEX));
  const int height = static_cast<int>(send(LB_GETITEMHEIGHT));
  ASSERT_LE(top, 9000);
  // The bottom of row 9000, (9000 - top + 1) * height, must fit in the 200-pixel box, so the whole
  // row is visible.
  ASSERT_LT((9000 - top + 1) * height, 201);
  UpdateWindow(parent);
  HDC dc = GetDC(list);
  // The pixel at x 290, in the middle of row 9000, has the highlight colour. The row below does
  // not.
  EXPECT_EQ(GetPixel(dc, 290, (9000 - top) * height + height / 2), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_NE(GetPixel(dc, 290, (9000 - top + 1) * height + height / 2), GetSysColor(COLOR_HIGHLIGHT));
  ReleaseDC(list, dc);

  selectionChanges.clear();
  // y = 2 * height + 1 lies just inside the third visible row, so the click selects top + 2.
  send(WM_LBUTTONDOWN, 0, MAKELPARAM(20, 2 * height + 1));
  EXPECT_EQ(send(LB_GETCURSEL), top + 2);
  // A click on the unfocused list first announces the focus, then the selection change.
  EXPECT_EQ(selectionChanges, (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE}));  // the click also focuses it
}

// Entries added while drawing is off show once it is back on: the scroll bar
// covers them all and the first rows are painted.
TEST_F(ListBox, EntriesAddedWithoutDrawingShowWhenDrawingResumes) {
  make(WS_VSCROLL);
  // Drawing is switched off, so the 5000 entries, far more than 200 pixels can show, do not bring
  // up the scroll bar yet.
  send(WM_SETREDRAW, FALSE);
  for (int i = 0; i < 5000; ++i) add(("Path " + std::to_string(i)).c_str());
  EXPECT_EQ(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL, 0) << "the bar waits for drawing";
  send(WM_SETREDRAW, TRUE);
  ASSERT_NE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL, 0);
  SCROLLINFO info{sizeof info, SIF_RANGE, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
  // The range runs 0..4999, one step per entry.
  EXPECT_EQ(info.nMax, 4999);
  send(LB_SETCURSEL, 0);
  UpdateWindow(parent);
  HDC dc = GetDC(list);
  const int height = static_cast<int>(send(LB_GETITEMHEIGHT));
  EXPECT_EQ(GetPixel(dc, 200, height / 2), GetSysColor(COLOR_HIGHLIGHT));
  ReleaseDC(list, dc);
}

TEST_F(ListBox, ListsMatchingFilesAndFolders) {
  make(0);
  testsupport::TempDir folder;
  // Two .vlx names differing in case and one .txt file, plus the "sub" folder made below.
  for (const char *name : {"a.vlx", "B.VLX", "c.txt"}) testsupport::writeFile(folder.file(name), "x");
  ASSERT_EQ(mkdir(folder.file("sub").c_str(), 0700), 0);
  // LB_DIR returns the index of the last entry it added: two matches give 1. The list is unsorted,
  // so the order shown, with the upper-case name first, is the order LB_DIR adds them.
  EXPECT_EQ(send(LB_DIR, DDL_READWRITE, reinterpret_cast<LPARAM>(folder.file("*.vlx").c_str())), 1);
  EXPECT_EQ(entries(), (std::vector<std::string>{"B.VLX", "a.vlx"}));
  send(LB_RESETCONTENT);
  // DDL_DIRECTORY with DDL_EXCLUSIVE lists only folders, in brackets, including "[..]". Two
  // entries give index 1.
  EXPECT_EQ(send(LB_DIR, DDL_DIRECTORY | DDL_EXCLUSIVE, reinterpret_cast<LPARAM>(folder.file("*.*").c_str())), 1);
  EXPECT_EQ(entries(), (std::vector<std::string>{"[..]", "[sub]"}));
  EXPECT_EQ(send(LB_DIR, 0, reinterpret_cast<LPARAM>(folder.file("missing/*.vlx").c_str())), LB_ERR);
}

TEST_F(ListBox, FillsADialogsListFromAFolderAndPattern) {
  make(LBS_SORT);
  // The static with id 1101 is where DlgDirListA writes the folder it listed.
  HWND shown = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 210, 300, 20, parent,
                               reinterpret_cast<HMENU>(1101), nullptr, nullptr);
  ASSERT_NE(shown, nullptr);
  testsupport::TempDir folder;
  for (const char *name : {"one.vlx", "two.vlx", "other.txt"}) testsupport::writeFile(folder.file(name), "x");
  char pattern[256];
  // The pattern goes into a writable buffer because DlgDirListA rewrites it. Afterwards only
  // "*.vlx" is left.
  std::snprintf(pattern, sizeof pattern, "%s", folder.file("*.vlx").c_str());
  ASSERT_EQ(DlgDirListA(parent, pattern, 1100, 1101, DDL_READWRITE), 1);
  EXPECT_EQ(entries(), (std::vector<std::string>{"one.vlx", "two.vlx"}));
  EXPECT_STREQ(pattern, "*.vlx");
  char absolute[PATH_MAX];
  // The static shows the folder as realpath resolves it, so both texts are compared in that form.
  ASSERT_NE(realpath(folder.path().c_str(), absolute), nullptr);
  char text[PATH_MAX] = {};
  GetWindowTextA(shown, text, sizeof text);
  EXPECT_STREQ(text, absolute);

  std::snprintf(pattern, sizeof pattern, "%s", folder.file("missing/*.vlx").c_str());
  EXPECT_EQ(DlgDirListA(parent, pattern, 1100, 1101, DDL_READWRITE), 0);
  // On failure DlgDirListA returns 0, and the two entries from before remain.
  EXPECT_EQ(send(LB_GETCOUNT), 2);  // a failed listing leaves the list alone
}

}  // namespace
