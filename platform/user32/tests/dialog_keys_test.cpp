// The keyboard in a dialog as a person uses it: Enter in multi-line edits,
// and mnemonics (Alt with a letter, or the letter alone where the focused
// control takes no characters).
#include <winlayer/agent.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixture.h"
#include "window_test_support.h"

namespace {

std::vector<int> clicked;

INT_PTR CALLBACK LookProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    clicked.push_back(LOWORD(wParam));
    if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

INT_PTR runLook(std::function<void(HWND)> person) {
  clicked.clear();
  winlayer::agent::setDialogHandler(std::move(person));
  const INT_PTR result = DialogBoxParamA(nullptr, "LOOK", nullptr, LookProcedure, 0);
  winlayer::agent::setDialogHandler(nullptr);
  return result;
}

TEST(DialogKeys, EnterStartsALineOnlyWhereTheEditWantsIt) {
  struct Case {
    int edit;
    INT_PTR result;
    const char *text;
  } const cases[] = {
      {IDC_NOTES, IDCANCEL, "one\r\ntwo"},  // ES_WANTRETURN: the dialog stays
      {IDC_PLAIN, IDOK, "one"},             // Enter presses the default button
  };
  for (const Case &c : cases) {
    std::string text;
    const INT_PTR result = runLook([&](HWND dialog) {
      HWND edit = GetDlgItem(dialog, c.edit);
      winlayer::agent::type(edit, c.edit == IDC_NOTES ? "one\ntwo" : "one\n");
      text = winlayer::agent::text(edit);
      if (std::find(clicked.begin(), clicked.end(), IDOK) == clicked.end()) winlayer::agent::type(nullptr, "\x1b");
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(text, c.text);
  }
}

TEST(DialogKeys, MnemonicsMoveTheFocusAndPressButtons) {
  runLook([](HWND dialog) {
    HWND notes = GetDlgItem(dialog, IDC_NOTES);
    auto focused = [] { return GetDlgCtrlID(GetFocus()); };
    auto checked = [dialog](int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; };
    winlayer::agent::type(notes, "hi");

    // Alt with the letter of a label goes to the control after it, typing nothing.
    winlayer::agent::pressKeyWith(dialog, VK_MENU, 'P');
    EXPECT_EQ(focused(), IDC_PLAIN);
    EXPECT_EQ(winlayer::agent::text(notes), "hi");

    winlayer::agent::pressKeyWith(dialog, VK_MENU, 'R');
    EXPECT_EQ(focused(), IDC_REMEMBER);
    EXPECT_TRUE(checked(IDC_REMEMBER));

    // A check box takes no characters: the letter alone is enough.
    winlayer::agent::type(nullptr, "s");
    EXPECT_EQ(focused(), IDC_SLOW);
    EXPECT_TRUE(checked(IDC_SLOW));

    winlayer::agent::pressKeyWith(dialog, VK_MENU, 'A');
    EXPECT_NE(std::find(clicked.begin(), clicked.end(), IDC_APPLY_NOW), clicked.end());
    EXPECT_TRUE(IsWindowVisible(dialog));

    // In an edit the letter alone is typed, and a letter nobody marks does nothing.
    winlayer::agent::pressKeyWith(dialog, VK_MENU, 'N');
    EXPECT_EQ(focused(), IDC_NOTES);
    winlayer::agent::type(nullptr, "f");
    winlayer::agent::pressKeyWith(dialog, VK_MENU, 'Q');
    EXPECT_EQ(winlayer::agent::text(notes), "f");
    EXPECT_FALSE(checked(IDC_FAST));
    EXPECT_EQ(focused(), IDC_NOTES);
    winlayer::agent::type(nullptr, "\x1b");
  });
}

}  // namespace
