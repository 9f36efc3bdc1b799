/*
 * Checks how the shell helpers report failures, using the recorded transcript of winlayer::agent
 * in place of real shell calls and message boxes. SetUp points VORLIX_HOME at a fresh temporary
 * directory. It also clears the agent, so each test sees only its own requests. openResultPage
 * resolves a page name inside that home directory and asks the shell to open it. It shows an error
 * box only when the shell answers SE_ERR_NOASSOC. The mail and site helpers open their addresses
 * and never report.
 */
#include <shellapi.h>
#include <testsupport/files.h>
#include <winlayer/agent.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "configuration.h"
#include "shell_pages.h"

using namespace vorlix;

namespace {

constexpr char kNoAssociation[] =
    "There is no association for the specified file type.\r\nYour browser may not beeing correctly "
    "installed\r\nInstall it again...";

class ShellPages : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("VORLIX_HOME", home.path().c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    winlayer::agent::reset();
  }
  void TearDown() override { unsetenv("VORLIX_HOME"); }
  testsupport::TempDir home;
};

TEST_F(ShellPages, OnlyAMissingAssociationIsReported) {
  testsupport::writeFile(home.file("report.htm"), "<HTML></HTML>");
  struct Case {
    const char *name;
    int shellAnswer;  // queued for the request; unused when the file is missing
    bool reported;
  };
  const Case cases[] = {
      {"report.htm", SE_ERR_NOASSOC, true},
      {"report.htm", 42, false},
      {"report.htm", SE_ERR_ACCESSDENIED, false},
      {"index.htm", 42, false},  // missing file: the shell says "not found", which is not reported
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.shellAnswer));
    // Reset per case so the transcript holds only this case's entries and the previous case's
    // queued answer cannot be consumed here.
    winlayer::agent::reset();
    winlayer::agent::queueShellAnswer(c.shellAnswer);
    openResultPage(nullptr, c.name);
    const auto seen = winlayer::agent::transcript();
    // One entry is always the shell request; a second one, the message box, appears only for a
    // missing association.
    ASSERT_EQ(seen.size(), c.reported ? 2u : 1u);
    EXPECT_EQ(seen[0].kind, "Shell");
    // The shell gets the full path inside the home directory even when the file does not exist.
    EXPECT_EQ(seen[0].text, home.file(c.name));
    if (c.reported) {
      EXPECT_EQ(seen[1].kind, "MessageBox");
      EXPECT_EQ(seen[1].caption, "Error");
      EXPECT_EQ(seen[1].text, kNoAssociation);
    }
  }
}

TEST_F(ShellPages, MailAndWebSiteOpenTheirAddressesSilently) {
  // siteWeb is a fixed char buffer, so the copied address must fit its size.
  std::strcpy(configuration().siteWeb, "http://127.0.0.1:8080/");
  mailTheMaker(nullptr, "support@127.0.0.1");
  visitMakerSite(nullptr);
  const auto seen = winlayer::agent::transcript();
  ASSERT_EQ(seen.size(), 2u);  // both fail (no association) and say nothing
  EXPECT_EQ(seen[0].kind, "Shell");
  // mailTheMaker prefixes "mailto:" to the address before handing it to the shell.
  EXPECT_EQ(seen[0].text, "mailto:support@127.0.0.1");
  EXPECT_EQ(seen[1].text, "http://127.0.0.1:8080/");
}

}  // namespace
