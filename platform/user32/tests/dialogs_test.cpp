// Dialogs from the compiled templates, driven by the agent as a person
// would: typing, clicking, keys; the modal loop and its owner; a modeless
// dialog in a GetMessage loop; the item helpers.
#include <winlayer/agent.h>

#include <atomic>
#include <string>
#include <thread>

#include "fixture.h"
#include "window_test_support.h"

namespace {

using namespace user32_tests;

// Runs dialogs from the program's templates while the winlayer agent, through the handler given to
// setDialogHandler, types, clicks and presses keys in them once they are shown. The dialog
// procedures copy what they see into file-level state (settings, or an Options block passed as the
// init parameter) so the test can check it after DialogBoxParamA returns. The fixture resets the
// agent, drains messages and makes a visible owner before each test, then clears the handler and
// destroys the owner. The tests cover the modal loop and its owner, tab and arrow order, sends
// from a worker thread, the close box, a modeless GetMessage loop and the item-number helpers.
struct SettingsResult {
  // 32 bytes, terminator included, is the most GetDlgItemTextA copies into the name.
  char name[32] = "";
  UINT agreed = 0;
  // IDC_NAME's rectangle in the dialog's client coordinates, as the template placed it.
  RECT nameBox{};
  // The box 50,7,150,21 in dialog units mapped to pixels; it equals nameBox only when the
  // template's units convert as MapDialogRect does.
  RECT nameBoxFromUnits{};
  // Starts TRUE, so the check for FALSE passes only when the handler really saw a disabled owner.
  BOOL ownerEnabled = TRUE;
  int initParam = 0;
};
// One global shared by the dialog procedure and the handlers, since a dialog procedure captures
// nothing; SetUp resets it before each test.
SettingsResult settings;

INT_PTR CALLBACK SettingsProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // WM_INITDIALOG's lParam is the last argument of DialogBoxParamA, 5 in the first test.
      settings.initParam = static_cast<int>(lParam);
      GetWindowRect(GetDlgItem(dialog, IDC_NAME), &settings.nameBox);
      // The RECT is read as two POINTs, and both corners move from screen coordinates into the
      // dialog's client coordinates.
      MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT *>(&settings.nameBox), 2);
      settings.nameBoxFromUnits = {50, 7, 150, 21};
      MapDialogRect(dialog, &settings.nameBoxFromUnits);
      // Returning TRUE lets the dialog put the focus on its first tab stop, which the first test
      // checks.
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        GetDlgItemTextA(dialog, IDC_NAME, settings.name, sizeof settings.name);
        settings.agreed = IsDlgButtonChecked(dialog, IDC_AGREE);
        // 77 differs from IDOK, so a result of 77 proves this branch ended the dialog.
        EndDialog(dialog, 77);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      // Other commands return FALSE and are left to default dialog handling.
      return FALSE;
    default: return FALSE;
  }
}

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    winlayer::agent::reset();
    drainMessages();
    owner = CreateWindowExA(0, recordingClass(), "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                            nullptr, nullptr, nullptr);
    settings = SettingsResult{};
  }
  void TearDown() override {
    // Handlers capture test locals by reference, so each test clears its own before those locals
    // go away.
    winlayer::agent::setDialogHandler(nullptr);
    DestroyWindow(owner);
  }
  HWND owner = nullptr;
};

TEST_F(Dialogs, ModalDialogDrivenByTheAgent) {
  winlayer::agent::setDialogHandler([](HWND dialog) {
    // The owner is read while the dialog runs, because it is enabled again once the dialog ends.
    settings.ownerEnabled = IsWindowEnabled(GetWindow(dialog, GW_OWNER));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_NAME));  // the first tab stop
    winlayer::agent::type(GetDlgItem(dialog, IDC_NAME), "Alice");
    winlayer::agent::click(GetDlgItem(dialog, IDC_AGREE));
    EXPECT_EQ(winlayer::agent::text(GetDlgItem(dialog, IDC_NAME)), "Alice");
    winlayer::agent::click(GetDlgItem(dialog, IDOK));
  });
  // The 5 is the init parameter and 77 the result from the OK branch.
  EXPECT_EQ(DialogBoxParamA(nullptr, "SETTINGS", owner, SettingsProcedure, 5), 77);
  EXPECT_EQ(settings.initParam, 5);
  EXPECT_STREQ(settings.name, "Alice");
  EXPECT_EQ(settings.agreed, static_cast<UINT>(BST_CHECKED));
  EXPECT_FALSE(settings.ownerEnabled);  // disabled while the dialog runs
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(settings.nameBox.left, settings.nameBoxFromUnits.left);
  EXPECT_EQ(settings.nameBox.top, settings.nameBoxFromUnits.top);
  EXPECT_EQ(settings.nameBox.right, settings.nameBoxFromUnits.right);
  EXPECT_EQ(settings.nameBox.bottom, settings.nameBoxFromUnits.bottom);
  EXPECT_GT(settings.nameBoxFromUnits.left, 50);  // units are not pixels

  // What a person did, in order, each named by its control's label.
  const std::vector<winlayer::agent::TranscriptEntry> expected = {{"Dialog", "Settings", "opened", ""},
                                                                  {"Typed", "Settings", "Name:", "Alice"},
                                                                  {"Click", "Settings", "I agree", "checked"},
                                                                  {"Click", "Settings", "OK", ""},
                                                                  {"Dialog", "Settings", "closed", "with 77"}};
  // The agent records each action under the dialog's caption and the control's label.
  const auto transcript = winlayer::agent::transcript();
  ASSERT_EQ(transcript.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(transcript[i].kind, expected[i].kind) << i;
    EXPECT_EQ(transcript[i].caption, expected[i].caption) << i;
    EXPECT_EQ(transcript[i].text, expected[i].text) << i;
    EXPECT_EQ(transcript[i].answer, expected[i].answer) << i;
  }
}

TEST_F(Dialogs, KeysNavigateAndEndTheDialog) {
  struct Case {
    const char *keys;
    INT_PTR result;
  } cases[] = {{"Bob\n", 77}, {"\x1b", IDCANCEL}};
  for (const Case &c : cases) {
    // The handler captures the case by reference and is set again for each case.
    winlayer::agent::setDialogHandler([&](HWND dialog) {
      std::vector<int> order;
      order.push_back(GetDlgCtrlID(GetFocus()));
      // Four tabs from IDC_NAME reach the last tab stop and wrap back to the first.
      for (int i = 0; i < 4; ++i) {
        winlayer::agent::pressKey(dialog, VK_TAB);
        order.push_back(GetDlgCtrlID(GetFocus()));
      }
      // IDC_COUNT has no tab stop and is skipped; the order wraps around.
      EXPECT_EQ(order, (std::vector<int>{IDC_NAME, IDC_AGREE, IDOK, IDCANCEL, IDC_NAME}));
      // "Bob\n" types the name and Enter presses the default OK, giving 77; Escape cancels. The
      // cancel path leaves settings.name untouched, so "Bob" is still there after both cases.
      winlayer::agent::type(nullptr, c.keys);
    });
    EXPECT_EQ(DialogBoxParamA(nullptr, "SETTINGS", owner, SettingsProcedure, 0), c.result) << c.keys;
  }
  EXPECT_STREQ(settings.name, "Bob");
}

TEST_F(Dialogs, ArrowsMoveWithinARadioGroup) {
  winlayer::agent::setDialogHandler([](HWND dialog) {
    // Down moves the focus from 201 to 202 and checks 202; CheckRadioButton then checks 201 and
    // clears the rest from 201 to 202.
    SetFocus(GetDlgItem(dialog, 201));
    winlayer::agent::pressKey(dialog, VK_DOWN);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 202);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 202), static_cast<UINT>(BST_CHECKED));
    CheckRadioButton(dialog, 201, 202, 201);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 202), static_cast<UINT>(BST_UNCHECKED));
    winlayer::agent::click(GetDlgItem(dialog, IDCANCEL));
  });
  // The click on Cancel goes through SettingsProcedure's cancel branch and ends the dialog with
  // IDCANCEL.
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(IDD_NUMBERED), owner, SettingsProcedure, 0), IDCANCEL);
}

TEST_F(Dialogs, SendsFromAWorkerAreServedInsideTheModalLoop) {
  // The thread lives outside the handler so it can be joined after the dialog returns.
  std::thread worker;
  std::atomic<bool> stop{false};
  winlayer::agent::setDialogHandler([&](HWND dialog) {
    // SendMessageA from another thread waits until the dialog's thread handles it, which happens
    // inside the modal loop, so the OK path runs and ends the dialog with 77.
    worker = std::thread([dialog, &stop] {
      SetDlgItemTextA(dialog, IDC_NAME, "from worker");
      SendMessageA(dialog, WM_COMMAND, IDOK, 0);
      // The dialog is gone by now or soon: further writes must return, not hang.
      while (!stop) SetDlgItemTextA(dialog, IDC_NAME, "late");
    });
  });
  EXPECT_EQ(DialogBoxParamA(nullptr, "SETTINGS", owner, SettingsProcedure, 0), 77);
  // The worker keeps writing until this flag is set after the dialog has returned, then is joined.
  stop = true;
  worker.join();
  EXPECT_STREQ(settings.name, "from worker");

  // A worker may end the dialog itself, as a download ends its progress dialog.
  winlayer::agent::setDialogHandler([&](HWND dialog) { worker = std::thread([dialog] { EndDialog(dialog, 9); }); });
  EXPECT_EQ(DialogBoxParamA(nullptr, "SETTINGS", owner, SettingsProcedure, 0), 9);
  worker.join();
}

TEST_F(Dialogs, TheTitleBarsCloseBoxCancels) {
  // The close box reaches SettingsProcedure as IDCANCEL, the result expected here.
  winlayer::agent::setDialogHandler([](HWND dialog) { winlayer::agent::close(dialog); });
  EXPECT_EQ(DialogBoxParamA(nullptr, "SETTINGS", owner, SettingsProcedure, 0), IDCANCEL);
  MSG message;
  EXPECT_EQ(GetMessageA(&message, reinterpret_cast<HWND>(0x7777), 0, 0), -1);  // no such window to wait for
}

// A modeless dialog is destroyed rather than ended, and PostQuitMessage(3) ends the GetMessage
// loop with 3 as the quit message's wParam.
INT_PTR CALLBACK ModelessProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    DestroyWindow(dialog);
    PostQuitMessage(3);
    return TRUE;
  }
  // TRUE only for WM_INITDIALOG; every other message goes to default handling.
  return message == WM_INITDIALOG;
}

TEST_F(Dialogs, ModelessDialogPumpedByGetMessage) {
  int announced = 0;
  winlayer::agent::setDialogHandler([&](HWND) { ++announced; });
  HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(IDD_NUMBERED), nullptr, ModelessProcedure, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(announced, 0);  // not on screen yet
  ShowWindow(dialog, SW_SHOW);
  // Shown twice but announced once: the handler runs on the first showing only.
  ShowWindow(dialog, SW_SHOW);
  EXPECT_EQ(announced, 1);
  EXPECT_TRUE(IsWindowEnabled(owner));
  PostMessageA(GetDlgItem(dialog, 201), WM_KEYDOWN, VK_ESCAPE, 0);  // as the keyboard would
  MSG message;
  int loops = 0;
  // IsDialogMessageA turns the posted Escape into IDCANCEL for ModelessProcedure, which destroys
  // the dialog and posts the quit; GetMessageA then returns 0, leaving 3 in wParam.
  while (GetMessageA(&message, nullptr, 0, 0)) {
    ++loops;
    if (!IsDialogMessageA(dialog, &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  EXPECT_EQ(message.wParam, 3u);
  EXPECT_GT(loops, 0);
  EXPECT_FALSE(IsWindow(dialog));
  // A missing template makes the modeless call return null with ERROR_RESOURCE_NAME_NOT_FOUND, and
  // the modal call return -1.
  EXPECT_EQ(CreateDialogParamA(nullptr, "NOSUCHDIALOG", nullptr, ModelessProcedure, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(DialogBoxParamA(nullptr, "NOSUCHDIALOG", owner, SettingsProcedure, 0), -1);
}

TEST_F(Dialogs, ItemNumbersReadLikeThePlatform) {
  HWND dialog = CreateDialogParamA(nullptr, "SETTINGS", owner, ModelessProcedure, 0);
  ASSERT_NE(dialog, nullptr);
  // A signed read accepts " -7 " with spaces around it; an unsigned read refuses the minus sign.
  // Trailing letters, empty text and values beyond 32 bits give 0 and FALSE, while 4294967295, the
  // largest UINT, still reads.
  struct Case {
    const char *text;
    BOOL isSigned;
    UINT value;
    BOOL translated;
  } cases[] = {
      {"42", FALSE, 42, TRUE},
      {" -7 ", TRUE, static_cast<UINT>(-7), TRUE},
      {"-7", FALSE, 0, FALSE},
      {"12abc", TRUE, 0, FALSE},
      {"", TRUE, 0, FALSE},
      {"99999999999", FALSE, 0, FALSE},
      {"4294967295", FALSE, 4294967295u, TRUE},
  };
  for (const Case &c : cases) {
    SetDlgItemTextA(dialog, IDC_COUNT, c.text);
    // Starting at -1 shows whether GetDlgItemInt wrote the flag at all.
    BOOL translated = -1;
    EXPECT_EQ(GetDlgItemInt(dialog, IDC_COUNT, &translated, c.isSigned), c.value) << c.text;
    EXPECT_EQ(translated, c.translated) << c.text;
  }
  // A signed write of (UINT)-12 shows as "-12".
  SetDlgItemInt(dialog, IDC_COUNT, static_cast<UINT>(-12), TRUE);
  char text[16];
  GetDlgItemTextA(dialog, IDC_COUNT, text, sizeof text);
  EXPECT_STREQ(text, "-12");
  // With the limit at 3, only "abc" of the six typed letters is kept.
  SendDlgItemMessageA(dialog, IDC_NAME, EM_LIMITTEXT, 3, 0);
  winlayer::agent::type(GetDlgItem(dialog, IDC_NAME), "abcdef");
  EXPECT_EQ(winlayer::agent::text(GetDlgItem(dialog, IDC_NAME)), "abc");
  DestroyWindow(dialog);
}

// words[0] to words[5] fill six edits numbered from IDC_CONNECT_TIMEOUT; words[6] is the check
// box, stored as 0 or 1.
struct Options {
  int words[7] = {100000, 5, 100000, 100000, 100000, 100000, 1};
};

INT_PTR CALLBACK OptionsProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // The Options pointer is read from DWLP_USER for every message; WM_INITDIALOG takes it from
  // lParam and stores it there, so later commands find it.
  auto *options = reinterpret_cast<Options *>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (message == WM_INITDIALOG) {
    options = reinterpret_cast<Options *>(lParam);
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    // The six edits are assumed to have consecutive numbers from IDC_CONNECT_TIMEOUT.
    for (int i = 0; i < 6; ++i) SetDlgItemInt(dialog, IDC_CONNECT_TIMEOUT + i, options->words[i], TRUE);
    CheckDlgButton(dialog, IDC_BYPASS_URL_CHECK, options->words[6] ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDC_SAVE) {
    for (int i = 0; i < 6; ++i)
      options->words[i] = static_cast<int>(GetDlgItemInt(dialog, IDC_CONNECT_TIMEOUT + i, nullptr, TRUE));
    // The comparison stores exactly 0 or 1.
    options->words[6] = IsDlgButtonChecked(dialog, IDC_BYPASS_URL_CHECK) == BST_CHECKED;
    EndDialog(dialog, 0);
    return TRUE;
  }
  return FALSE;
}

TEST_F(Dialogs, TheProgramsOptionsTemplateOpensAndSaves) {
  Options options;
  winlayer::agent::setDialogHandler([](HWND dialog) {
    EXPECT_EQ(winlayer::agent::text(dialog), "Options");
    // Edit 1131 shows "5", the value of words[1].
    EXPECT_EQ(winlayer::agent::text(GetDlgItem(dialog, 1131)), "5");
    winlayer::agent::type(GetDlgItem(dialog, 1131), "7");  // the focused edit's text is selected and replaced
    // Six backspaces erase "100000" before "xyz" is typed, and letters read back as 0 into
    // words[5].
    winlayer::agent::type(GetDlgItem(dialog, IDC_DATA_RECEIVE_TIMEOUT), "\b\b\b\b\b\bxyz");
    // The box starts checked because words[6] is 1, so one click clears it.
    winlayer::agent::click(GetDlgItem(dialog, IDC_BYPASS_URL_CHECK));
    winlayer::agent::click(GetDlgItem(dialog, IDC_SAVE));
  });
  // The Options block goes in by address as the init parameter, and IDC_SAVE writes back into it
  // before ending with 0.
  EXPECT_EQ(DialogBoxParamA(nullptr, "OPTIONS", owner, OptionsProcedure, reinterpret_cast<LPARAM>(&options)), 0);
  // An edit nobody touched keeps its starting value of 100000.
  EXPECT_EQ(options.words[0], 100000);
  EXPECT_EQ(options.words[1], 7);
  EXPECT_EQ(options.words[5], 0);  // letters save as 0
  EXPECT_EQ(options.words[6], 0);
}

}  // namespace
