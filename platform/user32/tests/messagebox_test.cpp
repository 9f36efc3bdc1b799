// Message boxes and help requests: a modal dialog of the layer answered by the agent, with one
// transcript entry each, the default button honoured and the owner disabled
// while the box is up.
#include <testsupport/files.h>
#include <winlayer/agent.h>

#include <cstdlib>

#include "window_test_support.h"

namespace {

using namespace user32_tests;

// Checks that MessageBoxA and WinHelpA are answered by the winlayer agent instead of a person, and
// that each request leaves transcript entries with a kind, caption, text and answer. The first
// test runs a table of box types, some with a queued answer and some without. A handler records
// whether the owner is enabled while the box is up. The help tests unset DISPLAY and
// WAYLAND_DISPLAY, check that help requests and missing-file boxes are logged in order, and check
// that finder and contents commands open a page through the shell. Every test resets the agent at
// its start and end, so scripted answers and transcript entries stay within one test.
TEST(MessageBoxes, AnsweredByTheAgentAndWrittenToTheTranscript) {
  winlayer::agent::reset();
  HWND owner = CreateWindowExA(0, recordingClass(), "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                               nullptr, nullptr, nullptr);
  // Each row gives the style passed to MessageBoxA, an optional scripted answer, the return value
  // expected and the button name the transcript must record.
  struct Case {
    UINT type;
    int queued;  // 0: nobody scripted an answer
    int expected;
    const char *answer;
  } cases[] = {
      {MB_YESNO | MB_ICONQUESTION, IDNO, IDNO, "No"},
      {MB_YESNO | MB_DEFBUTTON2, 0, IDNO, "No"},
      {MB_OKCANCEL | MB_ICONWARNING, 0, IDOK, "OK"},
      {MB_RETRYCANCEL | MB_ICONERROR, IDCANCEL, IDCANCEL, "Cancel"},
      {MB_YESNOCANCEL | MB_ICONINFORMATION | MB_DEFBUTTON2, IDYES, IDYES, "Yes"},
  };
  for (const Case &c : cases) {
    // Resetting inside the loop clears the previous row's entry, which the size-one check below
    // depends on.
    winlayer::agent::reset();
    bool ownerEnabled = true;
    // The handler reads the owner's enabled state while the box is up and picks the style's
    // default button. For example, MB_YESNO | MB_DEFBUTTON2 gives IDNO and MB_OKCANCEL gives IDOK.
    winlayer::agent::setMessageBoxHandler([&](const winlayer::agent::MessageBoxRequest &request) {
      ownerEnabled = IsWindowEnabled(owner);
      return winlayer::agent::defaultMessageBoxAnswer(request.type);
    });
    // When an answer is queued, the expected return is that answer even if it is not the default.
    // The row for MB_YESNOCANCEL | MB_DEFBUTTON2 expects IDYES, not the second button.
    if (c.queued != 0) winlayer::agent::queueMessageBoxAnswer(c.queued);
    EXPECT_EQ(MessageBoxA(owner, "Do you really want to Quit this application ?.\r\n", "Warning", c.type), c.expected);
    const auto transcript = winlayer::agent::transcript();
    ASSERT_EQ(transcript.size(), 1u);
    EXPECT_EQ(transcript[0].kind, "MessageBox");
    EXPECT_EQ(transcript[0].caption, "Warning");
    EXPECT_EQ(transcript[0].text, "Do you really want to Quit this application ?.\r\n");
    EXPECT_EQ(transcript[0].answer, c.answer);
    // ownerEnabled is checked only in rows with no queued answer.
    if (c.queued == 0) {
      EXPECT_FALSE(ownerEnabled);
    }
    // In every row the owner must be enabled again once MessageBoxA returns.
    EXPECT_TRUE(IsWindowEnabled(owner));
  }
  winlayer::agent::reset();
  // With no owner and a null caption, the box still returns IDOK and is recorded with the caption
  // "Error".
  EXPECT_EQ(MessageBoxA(nullptr, "No owner", nullptr, MB_OK), IDOK);
  EXPECT_EQ(winlayer::agent::transcript().at(0).caption, "Error");
  DestroyWindow(owner);
  winlayer::agent::reset();
}

TEST(Help, RequestsGoToTheTranscript) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  winlayer::agent::reset();
  // Missing files are told to the person.
  EXPECT_FALSE(WinHelpA(nullptr, "/opt/vorlix/VORLIX.HLP", HELP_FINDER, 0));
  // For HELP_KEY the data argument is a pointer to the keyword, which the transcript records as
  // "HELP_KEY engines".
  EXPECT_FALSE(WinHelpA(nullptr, "VORLIX.HLP", HELP_KEY, reinterpret_cast<ULONG_PTR>("engines")));
  EXPECT_TRUE(WinHelpA(nullptr, nullptr, HELP_QUIT, 0));
  const auto transcript = winlayer::agent::transcript();
  // There are five entries: a Help entry for each of the three calls, plus a MessageBox after each
  // of the two failing requests. HELP_QUIT succeeds and adds no box.
  ASSERT_EQ(transcript.size(), 5u);
  EXPECT_EQ(transcript[0].kind, "Help");
  EXPECT_EQ(transcript[0].caption, "/opt/vorlix/VORLIX.HLP");
  EXPECT_EQ(transcript[0].text, "HELP_FINDER");
  EXPECT_EQ(transcript[1].kind, "MessageBox");
  EXPECT_NE(transcript[1].text.find("/opt/vorlix/VORLIX.HLP"), std::string::npos);
  EXPECT_EQ(transcript[2].text, "HELP_KEY engines");
  EXPECT_EQ(transcript[3].kind, "MessageBox");
  EXPECT_EQ(transcript[4].text, "HELP_QUIT");
  winlayer::agent::reset();
}

TEST(Help, OpensThePageBesideTheHelpFileThroughTheShell) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  testsupport::TempDir folder;
  const std::string help = folder.file("GUIDE.HLP"), page = folder.file("GUIDE.htm"), lone = folder.file("LONE.HLP");
  testsupport::writeFile(help, "help");
  testsupport::writeFile(page, "<html></html>");
  testsupport::writeFile(lone, "help");
  struct Case {
    std::string helpFile;
    UINT command;
    std::string opened;  // empty: nothing opens
  };
  const Case cases[] = {
      {help, HELP_FINDER, page}, {help, HELP_CONTENTS, page}, {lone, HELP_FINDER, lone}, {help, HELP_QUIT, ""}};
  for (const Case &c : cases) {
    winlayer::agent::reset();
    winlayer::agent::queueShellAnswer(42);  // the browser opened it
    EXPECT_TRUE(WinHelpA(nullptr, c.helpFile.c_str(), c.command, 0)) << c.helpFile;
    const auto transcript = winlayer::agent::transcript();
    // A request that opens something logs a Help entry followed by a Shell entry. HELP_QUIT logs
    // only the Help entry.
    ASSERT_EQ(transcript.size(), c.opened.empty() ? 1u : 2u) << c.helpFile;
    EXPECT_EQ(transcript[0].kind, "Help");
    if (c.opened.empty()) continue;
    EXPECT_EQ(transcript[1].kind, "Shell");
    EXPECT_EQ(transcript[1].text, c.opened);
    EXPECT_EQ(transcript[1].answer, "opened");
  }
  // Without an opener the request fails, as the shell reports.
  winlayer::agent::reset();
  EXPECT_FALSE(WinHelpA(nullptr, help.c_str(), HELP_FINDER, 0));
  winlayer::agent::reset();
}

}  // namespace
