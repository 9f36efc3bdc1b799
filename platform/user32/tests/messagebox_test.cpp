// Message boxes and help requests: a modal dialog of the layer answered by the agent, with one
// transcript entry each, the default button honoured and the owner disabled
// while the box is up.
#include <winlayer/agent.h>

#include "window_test_support.h"

namespace {

using namespace user32_tests;

TEST(MessageBoxes, AnsweredByTheAgentAndWrittenToTheTranscript) {
  winlayer::agent::reset();
  HWND owner = CreateWindowExA(0, recordingClass(), "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                               nullptr, nullptr, nullptr);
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
    winlayer::agent::reset();
    bool ownerEnabled = true;
    winlayer::agent::setMessageBoxHandler([&](const winlayer::agent::MessageBoxRequest &request) {
      ownerEnabled = IsWindowEnabled(owner);
      return winlayer::agent::defaultMessageBoxAnswer(request.type);
    });
    if (c.queued != 0) winlayer::agent::queueMessageBoxAnswer(c.queued);
    EXPECT_EQ(MessageBoxA(owner, "Do you really want to Quit this application ?.\r\n", "Warning", c.type), c.expected);
    const auto transcript = winlayer::agent::transcript();
    ASSERT_EQ(transcript.size(), 1u);
    EXPECT_EQ(transcript[0].kind, "MessageBox");
    EXPECT_EQ(transcript[0].caption, "Warning");
    EXPECT_EQ(transcript[0].text, "Do you really want to Quit this application ?.\r\n");
    EXPECT_EQ(transcript[0].answer, c.answer);
    if (c.queued == 0) {
      EXPECT_FALSE(ownerEnabled);
    }
    EXPECT_TRUE(IsWindowEnabled(owner));
  }
  winlayer::agent::reset();
  EXPECT_EQ(MessageBoxA(nullptr, "No owner", nullptr, MB_OK), IDOK);
  EXPECT_EQ(winlayer::agent::transcript().at(0).caption, "Error");
  DestroyWindow(owner);
  winlayer::agent::reset();
}

TEST(Help, RequestsGoToTheTranscript) {
  winlayer::agent::reset();
  EXPECT_TRUE(WinHelpA(nullptr, "/opt/vorlix/VORLIX.HLP", HELP_FINDER, 0));
  EXPECT_TRUE(WinHelpA(nullptr, "VORLIX.HLP", HELP_KEY, reinterpret_cast<ULONG_PTR>("engines")));
  const auto transcript = winlayer::agent::transcript();
  ASSERT_EQ(transcript.size(), 2u);
  EXPECT_EQ(transcript[0].kind, "Help");
  EXPECT_EQ(transcript[0].caption, "/opt/vorlix/VORLIX.HLP");
  EXPECT_EQ(transcript[0].text, "HELP_FINDER");
  EXPECT_EQ(transcript[1].text, "HELP_KEY engines");
  winlayer::agent::reset();
}

}  // namespace
