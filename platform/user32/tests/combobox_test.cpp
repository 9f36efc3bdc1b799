// The combo box: its entries and selection through messages, the drop-down
// list opened and chosen from by a person, the keyboard, the edit field of
// CBS_DROPDOWN, and a combo box of a dialog template.
#include <gtest/gtest.h>
#include <winlayer/agent.h>
#include <windows.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "window_test_support.h"

namespace {

constexpr int kComboId = 1119;
// ParentProcedure fills this and the tests clear it. It holds the notification codes from the
// combo's WM_COMMAND, in the order they arrive.
std::vector<WORD> notifications;

LRESULT CALLBACK ParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == kComboId) notifications.push_back(HIWORD(wParam));
  return DefWindowProcA(window, message, wParam, lParam);
}

class ComboBox : public ::testing::Test {
 protected:
  // The extra edit gives the tests a second control to move the focus to. When hwndItem is the
  // combo itself there is no separate edit field, as in CBS_DROPDOWNLIST, and edit stays null.
  // Notifications from creation are cleared so they are not counted.
  void make(DWORD style) {
    const char *name = user32_tests::registeredClass("ComboParent", ParentProcedure, COLOR_BTNFACE);
    parent = CreateWindowExA(0, name, "Countries", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 320, 260, nullptr, nullptr,
                             nullptr, nullptr);
    combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, 10, 200, 150, parent,
                            reinterpret_cast<HMENU>(kComboId), nullptr, nullptr);
    other = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 200, 100, 20, parent,
                            reinterpret_cast<HMENU>(1200), nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    list = info.hwndList;
    edit = info.hwndItem != combo ? info.hwndItem : nullptr;
    notifications.clear();
  }
  void TearDown() override { DestroyWindow(parent); }
  LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(combo, message, wParam, lParam);
  }
  LRESULT add(const char *text) { return send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
  void addAll(const std::vector<std::string> &texts) {
    for (const std::string &text : texts) add(text.c_str());
  }
  std::string entry(int index) {
    // The buffer leaves room for the terminator; it is then cut to the length CB_GETLBTEXT
    // reports.
    std::string text(static_cast<size_t>(send(CB_GETLBTEXTLEN, index)) + 1, '\0');
    text.resize(static_cast<size_t>(send(CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(&text[0]))));
    return text;
  }
  bool listShown() { return IsWindowVisible(list) != FALSE; }
  HWND parent = nullptr, combo = nullptr, other = nullptr, list = nullptr, edit = nullptr;
};

TEST_F(ComboBox, KeepsSortedEntriesAndShowsTheSelection) {
  // The sort ignores case: "canada" goes before "NORWAY" and "Japan" between them. The inserted
  // "ZAMBIA" at 0 then gives ZAMBIA, canada, Japan, NORWAY, so NORWAY is at 3.
  make(CBS_DROPDOWNLIST | CBS_SORT);
  EXPECT_EQ(add("NORWAY"), 0);
  EXPECT_EQ(add("canada"), 0);
  EXPECT_EQ(add("Japan"), 1);
  EXPECT_EQ(send(CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("ZAMBIA")), 0);  // inserting ignores the order
  EXPECT_EQ(send(CB_GETCOUNT), 4);
  EXPECT_EQ(entry(1), "canada");
  EXPECT_EQ(send(CB_GETCURSEL), CB_ERR);
  EXPECT_EQ(send(CB_SETCURSEL, 2), 2);
  EXPECT_EQ(winlayer::agent::text(combo), "Japan");
  EXPECT_EQ(send(CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("norway")), 3);
  EXPECT_EQ(send(CB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("ca")), 1);
  EXPECT_EQ(send(CB_SETITEMDATA, 3, 4242), CB_OKAY);
  EXPECT_EQ(send(CB_GETITEMDATA, 3), 4242);
  EXPECT_EQ(SetWindowTextA(combo, "NORWAY"), TRUE);  // a drop-down list selects the entry named
  EXPECT_EQ(send(CB_GETCURSEL), 3);
  // Text that names no entry is refused with CB_ERR.
  EXPECT_EQ(send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Peru")), CB_ERR);

  struct Bad {
    UINT message;
    WPARAM index;
  } bad[] = {{CB_GETLBTEXTLEN, 4}, {CB_DELETESTRING, 4}, {CB_GETITEMDATA, WPARAM(-1)}, {CB_SETCURSEL, 9}};
  for (const Bad &c : bad) EXPECT_EQ(send(c.message, c.index), CB_ERR) << c.message;
  EXPECT_EQ(send(CB_GETCURSEL), CB_ERR);  // a bad index clears the selection
  EXPECT_EQ(winlayer::agent::text(combo), "");

  send(CB_SETCURSEL, 1);
  // Deleting returns the number of entries that remain.
  EXPECT_EQ(send(CB_DELETESTRING, 1), 3);  // the selected entry goes, and with it the text
  EXPECT_EQ(send(CB_GETCURSEL), CB_ERR);
  EXPECT_EQ(winlayer::agent::text(combo), "");
  send(CB_RESETCONTENT);
  EXPECT_EQ(send(CB_GETCOUNT), 0);
  EXPECT_TRUE(notifications.empty());  // changes by messages are not announced
}

TEST_F(ComboBox, DropsDownAndSelectsByClick) {
  make(CBS_DROPDOWNLIST);
  addAll({"Argentina", "Australia", "Belgium", "Brazil", "Canada"});
  send(CB_SETCURSEL, 0);
  RECT field{};
  GetWindowRect(combo, &field);
  EXPECT_LT(field.bottom - field.top, 40);  // the field alone; the rest of the height is the list's

  ASSERT_TRUE(winlayer::agent::click(combo));
  EXPECT_TRUE(send(CB_GETDROPPEDSTATE));
  ASSERT_TRUE(listShown());
  RECT dropped{};
  GetWindowRect(list, &dropped);
  EXPECT_EQ(dropped.top, field.bottom);
  EXPECT_EQ(dropped.left, field.left);
  EXPECT_FALSE(GetWindowLongPtrA(list, GWL_STYLE) & WS_VSCROLL);  // five entries fit without a bar

  // The selected entry is highlighted in the list.
  const int row = static_cast<int>(send(CB_GETITEMHEIGHT));
  UpdateWindow(list);
  HDC dc = GetDC(list);
  // Argentina, selected at index 0, fills row 0; row 3 is not highlighted. Sampling at half a row
  // lands in the middle of the entry.
  EXPECT_EQ(GetPixel(dc, 150, row / 2), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_NE(GetPixel(dc, 150, row * 3 + row / 2), GetSysColor(COLOR_HIGHLIGHT));
  ReleaseDC(list, dc);

  // One pixel into row 3 picks Brazil, the fourth entry.
  ASSERT_TRUE(winlayer::agent::clickAt(list, 20, row * 3 + 1));
  EXPECT_EQ(send(CB_GETCURSEL), 3);
  EXPECT_EQ(winlayer::agent::text(combo), "Brazil");
  EXPECT_FALSE(send(CB_GETDROPPEDSTATE));
  EXPECT_FALSE(listShown());
  EXPECT_EQ(notifications, (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_CLOSEUP}));

  // Opened again, a click elsewhere closes it without choosing.
  notifications.clear();
  send(CB_SHOWDROPDOWN, TRUE);
  ASSERT_TRUE(listShown());
  // Clicking the other edit takes the focus, so CBN_KILLFOCUS follows the close-up.
  ASSERT_TRUE(winlayer::agent::click(other));
  EXPECT_FALSE(listShown());
  EXPECT_EQ(send(CB_GETCURSEL), 3);
  EXPECT_EQ(notifications, (std::vector<WORD>{CBN_DROPDOWN, CBN_CLOSEUP, CBN_KILLFOCUS}));

  // So does a click on the parent's background, which takes no focus.
  notifications.clear();
  send(CB_SHOWDROPDOWN, TRUE);
  // The point (300, 150) lies outside both the field and the list.
  ASSERT_TRUE(winlayer::agent::clickAt(parent, 300, 150));
  EXPECT_FALSE(listShown());
  EXPECT_EQ(notifications, (std::vector<WORD>{CBN_DROPDOWN, CBN_CLOSEUP}));
}

TEST_F(ComboBox, ArrowsMoveTheSelectionOfAClosedList) {
  make(CBS_DROPDOWNLIST);
  addAll({"one", "two", "three"});
  ASSERT_TRUE(winlayer::agent::type(combo, ""));  // focus it
  notifications.clear();
  struct Step {
    int key;
    int selected;
    bool announced;
  } steps[] = {{VK_DOWN, 0, true}, {VK_DOWN, 1, true}, {VK_END, 2, true}, {VK_DOWN, 2, false}, {VK_HOME, 0, true}};
  for (const Step &step : steps) {
    notifications.clear();
    winlayer::agent::pressKey(combo, step.key);
    EXPECT_EQ(send(CB_GETCURSEL), step.selected) << step.key;
    EXPECT_EQ(notifications.size(), step.announced ? 1u : 0u) << step.key;
    EXPECT_FALSE(send(CB_GETDROPPEDSTATE));
  }
  // From entry 0 the next entry beginning with "t" is "two" at 1, not "three".
  ASSERT_TRUE(winlayer::agent::type(combo, "t"));  // a letter selects the next entry it begins
  EXPECT_EQ(send(CB_GETCURSEL), 1);

  // The focused field shows the selection highlighted.
  UpdateWindow(parent);
  HDC dc = GetDC(combo);
  EXPECT_EQ(GetPixel(dc, 170, 10), GetSysColor(COLOR_HIGHLIGHT));
  ReleaseDC(combo, dc);
}

TEST_F(ComboBox, EditFieldTakesTypedTextAndFollowsTheSelection) {
  make(CBS_DROPDOWN);
  ASSERT_NE(edit, nullptr);
  addAll({"red", "green", "blue"});
  ASSERT_TRUE(winlayer::agent::type(combo, "teal"));
  EXPECT_EQ(winlayer::agent::text(combo), "teal");
  EXPECT_EQ(send(CB_GETCURSEL), CB_ERR);
  std::vector<WORD> edits;
  // Only the CBN_EDITCHANGE codes are counted, because typing can also send other notifications.
  for (WORD code : notifications)
    if (code == CBN_EDITCHANGE) edits.push_back(code);
  EXPECT_EQ(edits.size(), 4u);  // one per character

  notifications.clear();
  // Choosing an entry copies its text into the edit field. Typed text that matches no entry leaves
  // the selection at CB_ERR, as checked above.
  winlayer::agent::pressKey(combo, VK_DOWN);
  EXPECT_EQ(send(CB_GETCURSEL), 0);
  EXPECT_EQ(winlayer::agent::text(edit), "red");
  EXPECT_EQ(notifications, std::vector<WORD>{CBN_SELCHANGE});  // no edit change for a chosen entry

  SetWindowTextA(combo, "green");
  winlayer::agent::pressKey(combo, 0x73);  // F4 drops the list at the entry typed
  EXPECT_TRUE(send(CB_GETDROPPEDSTATE));
  EXPECT_EQ(send(CB_GETCURSEL), 1);
  winlayer::agent::pressKey(combo, VK_RETURN);  // closes the list, not the dialog
  EXPECT_FALSE(send(CB_GETDROPPEDSTATE));
}

// The template's combo sorts its entries, so the order is FRANCE, JAPAN, USA, with FRANCE
// selected. Selecting by message sends no CBN_SELCHANGE, so the dialog does not end during init. A
// person's choice ends it with 100 plus the chosen index.
INT_PTR CALLBACK ChoicesProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    for (const char *name : {"USA", "FRANCE", "JAPAN"})
      SendDlgItemMessageA(dialog, IDC_COUNTRY, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    SendDlgItemMessageA(dialog, IDC_COUNTRY, CB_SETCURSEL, 0, 0);
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDC_COUNTRY && HIWORD(wParam) == CBN_SELCHANGE)
    EndDialog(dialog, 100 + SendDlgItemMessageA(dialog, IDC_COUNTRY, CB_GETCURSEL, 0, 0));
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDCANCEL);
  return FALSE;
}

TEST(ComboBoxDialog, TemplateComboBoxIsChosenFromByThePerson) {
  winlayer::agent::setDialogHandler([](HWND dialog) {
    HWND combo = GetDlgItem(dialog, IDC_COUNTRY);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(winlayer::agent::text(combo), "FRANCE");  // sorted by the template's style
    winlayer::agent::click(combo);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    const int row = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
    // Row 2 is USA, so the dialog returns 102.
    winlayer::agent::clickAt(info.hwndList, 10, row * 2 + 1);
  });
  EXPECT_EQ(DialogBoxParamA(nullptr, "CHOICES", nullptr, ChoicesProcedure, 0), 102);
  winlayer::agent::setDialogHandler(nullptr);
}

TEST(ComboBoxDialog, TabLeavesTheEditFieldForTheNextControl) {
  int focused = 0;
  std::string typed;
  // The results are stored in locals and checked only after DialogBoxParamA returns. The tab moves
  // the focus out of the field, and the escape sent to no particular window closes the dialog with
  // IDCANCEL.
  winlayer::agent::setDialogHandler([&](HWND dialog) {
    HWND combo = GetDlgItem(dialog, IDC_TYPED);
    ASSERT_TRUE(winlayer::agent::type(combo, "Peru\t"));
    typed = winlayer::agent::text(combo);
    focused = GetDlgCtrlID(GetFocus());
    winlayer::agent::type(nullptr, "\x1b");
  });
  EXPECT_EQ(DialogBoxParamA(nullptr, "CHOICES", nullptr, ChoicesProcedure, 0), IDCANCEL);
  winlayer::agent::setDialogHandler(nullptr);
  EXPECT_EQ(typed, "Peru");
  EXPECT_EQ(focused, IDCANCEL);
}

}  // namespace
