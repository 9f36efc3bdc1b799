/*
 * Drives the information viewer dialog from inside it. The agent's dialog handler runs when a
 * dialog appears, works it as a person would and closes it, while openInformationViewer waits for
 * the result. Afterwards the agent's transcript of message boxes and shell calls is checked.
 */
#include <sys/stat.h>

#include <shellapi.h>
#include <testsupport/files.h>
#include <winlayer/agent.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "info_viewer.h"

using namespace vorlix;

namespace {

class InfoViewer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The viewer lists the program directory, which it takes from VORLIX_HOME; the agent's
    // transcript and queued answers are cleared for each test.
    setenv("VORLIX_HOME", home.path().c_str(), 1);
    winlayer::agent::reset();
  }
  void TearDown() override {
    winlayer::agent::setDialogHandler(nullptr);
    unsetenv("VORLIX_HOME");
  }
  testsupport::TempDir home;
};

std::vector<std::string> listed(HWND dialog) {
  std::vector<std::string> names;
  // Entries of 255 characters or more are left empty, so they cannot overrun the 256-byte buffer.
  const LRESULT count = SendDlgItemMessageA(dialog, kInfoFileList, LB_GETCOUNT, 0, 0);
  for (LRESULT at = 0; at < count; ++at) {
    char name[256] = {};
    if (SendDlgItemMessageA(dialog, kInfoFileList, LB_GETTEXTLEN, at, 0) < 255)
      SendDlgItemMessageA(dialog, kInfoFileList, LB_GETTEXT, at, reinterpret_cast<LPARAM>(name));
    names.push_back(name);
  }
  return names;
}

// Selects an entry as a person would: the list tells its dialog.
void select(HWND dialog, const std::string &name) {
  HWND list = GetDlgItem(dialog, kInfoFileList);
  const LRESULT at =
      SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str()));
  // Setting the selection from code sends no LBN_SELCHANGE, so the notification the dialog acts on
  // is sent by hand.
  SendMessageA(list, LB_SETCURSEL, at, 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kInfoFileList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

TEST_F(InfoViewer, ListsTextFilesShowsThemAndOpensTheReport) {
  testsupport::writeFile(home.file("news.txt"), "First line\r\nSecond line");
  testsupport::writeFile(home.file("empty.txt"), "");
  testsupport::writeFile(home.file("report.htm"), "<HTML></HTML>");
  // A directory named like a text file must not be listed, and report.htm must not be listed
  // either: only regular .txt files are expected, in name order.
  ASSERT_EQ(mkdir(home.file("folder.txt").c_str(), 0755), 0);

  std::vector<std::string> names;
  std::string directory, shown;
  winlayer::agent::setDialogHandler([&](HWND dialog) {
    if (winlayer::agent::text(dialog) != "Infos...") return;
    names = listed(dialog);
    directory = winlayer::agent::text(GetDlgItem(dialog, kInfoDirectoryBox));
    select(dialog, "news.txt");
    shown = winlayer::agent::text(GetDlgItem(dialog, kInfoTextBox));
    select(dialog, "empty.txt");
    // The empty file raises the first message box. The queued answer makes the next shell call
    // fail as if no program were registered for the report page, which raises the second.
    winlayer::agent::queueShellAnswer(SE_ERR_NOASSOC);
    winlayer::agent::click(GetDlgItem(dialog, kFinalReportButton));
    winlayer::agent::click(GetDlgItem(dialog, kInfoOkButton));
  });
  EXPECT_EQ(openInformationViewer(nullptr), 0);

  EXPECT_EQ(names, (std::vector<std::string>{"empty.txt", "news.txt"}));
  char real[4096];
  // The dialog shows the resolved directory, so the temporary path is resolved before the two are
  // compared.
  ASSERT_NE(realpath(home.path().c_str(), real), nullptr);
  EXPECT_EQ(directory, real);
  EXPECT_EQ(shown, "First line\r\nSecond line");

  std::vector<winlayer::agent::TranscriptEntry> messages, shell;
  for (const auto &entry : winlayer::agent::transcript()) {
    if (entry.kind == "MessageBox") messages.push_back(entry);
    if (entry.kind == "Shell") shell.push_back(entry);
  }
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].caption, "File Corrupted");
  EXPECT_EQ(messages[0].text, "Can't load this file !");
  EXPECT_EQ(messages[1].caption, "Error");  // no program for the report page
  ASSERT_EQ(shell.size(), 1u);
  EXPECT_EQ(shell[0].text, home.file("report.htm"));
}

}  // namespace
