// Shell requests without a desktop: recorded by the agent and answered as
// scripted, a missing document reported as such.
#include <gtest/gtest.h>
#include <shellapi.h>
#include <testsupport/files.h>
#include <winlayer/agent.h>

#include <cstdlib>

namespace {

// Values above 32 mean success; the helper turns the HINSTANCE back into that number.
INT_PTR shellExecute(const char *file, const char *parameters = nullptr, const char *directory = nullptr) {
  return reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", file, parameters, directory, SW_SHOWNORMAL));
}

TEST(ShellExecute, HeadlessRequestsAreRecordedAndAnsweredAsScripted) {
  // With neither variable set, hasDesktop is false and every request takes the agent's scripted
  // path.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  winlayer::agent::reset();
  winlayer::agent::clearCommonDialogAnswers();
  testsupport::TempDir folder;
  testsupport::writeFile(folder.file("readme.htm"), "<html></html>");
  // Only one answer is queued: the first address gets 42, and the test expects SE_ERR_NOASSOC for
  // requests once the queue is empty.
  winlayer::agent::queueShellAnswer(42);
  struct Case {
    const char *file;
    const char *directory;
    INT_PTR result;
    const char *text;
    const char *answer;
  } cases[] = {
      {"http://127.0.0.1/engines", nullptr, 42, "http://127.0.0.1/engines", "opened"},
      {"mailto:owner@example.org", nullptr, SE_ERR_NOASSOC, "mailto:owner@example.org", "no association"},
      {"readme.htm", folder.path().c_str(), SE_ERR_NOASSOC, nullptr, "no association"},
      {"missing.htm", folder.path().c_str(), SE_ERR_FNF, nullptr, "file not found"},
      {"", nullptr, SE_ERR_FNF, "", "file not found"},
  };
  // readme.htm is joined to the folder and exists, so it reaches the agent; missing.htm and the
  // empty name fail stat or the empty check and get SE_ERR_FNF without using an answer.
  for (const Case &c : cases) EXPECT_EQ(shellExecute(c.file, nullptr, c.directory), c.result) << c.file;
  const auto transcript = winlayer::agent::transcript();
  // Every request is recorded, failures included, so the five calls give five entries in call
  // order.
  ASSERT_EQ(transcript.size(), 5u);
  for (size_t i = 0; i < transcript.size(); ++i) {
    EXPECT_EQ(transcript[i].kind, "Shell");
    // The caption is the operation, "open" here.
    EXPECT_EQ(transcript[i].caption, "open");
    EXPECT_EQ(transcript[i].answer, cases[i].answer) << cases[i].file;
  }
  EXPECT_EQ(transcript[0].text, "http://127.0.0.1/engines");
  // The recorded text is the path after the relative name was joined to its folder.
  EXPECT_EQ(transcript[2].text, folder.file("readme.htm"));
  winlayer::agent::reset();
}

}  // namespace
