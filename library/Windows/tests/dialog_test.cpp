/*
 * Tests dialogs opened from templates. A modal dialog that closes in WM_INITDIALOG returns 0. A
 * modeless dialog registers its own class and unregisters it on close. Template lookup is checked
 * in the test module and in VRXDLLInstance, and a missing template ends the process through the
 * fatal box.
 */
#include <vrx32.h>
#include <winlayer/agent.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Counts WM_INITDIALOG calls; SetUp resets it before each test.
int initCalls = 0;

INT_PTR CALLBACK closesAtOnce(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    initCalls++;
    SetDlgItemTextA(dialog, 100, "filled");
    // The dialog closes from inside its own initialisation, so VRXOpenModalDialog returns at once,
    // with 0.
    VRXCloseModalDialog(dialog);
    return TRUE;
  }
  return FALSE;
}

// Returns TRUE only for WM_INITDIALOG, so the dialog stays until the test closes it.
INT_PTR CALLBACK staysOpen(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    winlayer::agent::reset();
    VRXGInstance = VRXCurrentInstance = GetModuleHandleA(nullptr);
    initCalls = 0;
  }
};

}  // namespace

TEST_F(Dialogs, ModalDialogEndsWithZeroThroughCloseModalDialog) {
  EXPECT_EQ(VRXOpenModalDialog(nullptr, "PLAIN", closesAtOnce), 0);
  EXPECT_EQ(initCalls, 1);
}

TEST_F(Dialogs, ModelessDialogRegistersItsClassUntilClosed) {
  WNDCLASSEXA record{};
  HWND dialog = VRXOpenModelessDialog(&record, "PLAIN", staysOpen);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(IsWindow(dialog));
  EXPECT_STREQ(record.lpszClassName, "PLAIN");
  // The library fills the record with its dialog style, and cbWndExtra is set to DLGWINDOWEXTRA,
  // as the platform requires for a dialog's own class.
  EXPECT_EQ(record.style, VRXGetInternalDialogStyle());
  EXPECT_EQ(record.cbWndExtra, DLGWINDOWEXTRA);
  WNDCLASSEXA info{};
  info.cbSize = sizeof info;
  EXPECT_TRUE(GetClassInfoExA(VRXCurrentInstance, "PLAIN", &info));

  VRXCloseModelessDialog(&record, dialog);
  EXPECT_FALSE(IsWindow(dialog));
  // Once the dialog is closed, the class is no longer registered.
  EXPECT_FALSE(GetClassInfoExA(VRXCurrentInstance, "PLAIN", &info));
}

TEST_F(Dialogs, FindDialogTemplateLocksTheTemplate) {
  EXPECT_NE(VRXFindDialogTemplate(VRXCurrentInstance, "PLAIN"), nullptr);
  // CONSOLE and DOWNLOADX templates are looked up in VRXDLLInstance, not the test module.
  EXPECT_NE(VRXFindDialogTemplate(VRXDLLInstance, "CONSOLE"), nullptr);
  EXPECT_NE(VRXFindDialogTemplate(VRXDLLInstance, "DOWNLOADX"), nullptr);
}

// The fatal path shows its box, which the child process reports on stderr.
TEST_F(Dialogs, AMissingTemplateEndsTheProgram) {
  // The threadsafe style reruns the test in a child process, so the exit does not end this runner.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        winlayer::agent::setMessageBoxHandler([](const winlayer::agent::MessageBoxRequest &box) {
          std::fprintf(stderr, "[%s] %s\n", box.caption.c_str(), box.text.c_str());
          return IDOK;
        });
        VRXOpenModalDialog(nullptr, "NOSUCHTEMPLATE", closesAtOnce);
      },
      ::testing::ExitedWithCode(0), "\\[I must close the application\\] Fatal Error");
}
