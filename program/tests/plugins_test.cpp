/*
 * Checks startPlugin, which runs a plug-in program found by its bare name in the current directory
 * and reports a missing one in a message box.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <testsupport/files.h>
#include <winlayer/agent.h>

#include <gtest/gtest.h>

#include <string>

#include "plugins.h"

using namespace vorlix;

namespace {

// Plug-ins are found by their bare name in the current directory.
class Plugins : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    // Each test runs in its own empty folder, and TearDown returns to the previous directory.
    ASSERT_EQ(chdir(folder.path().c_str()), 0);
    winlayer::agent::reset();
  }
  void TearDown() override { EXPECT_EQ(chdir(previous), 0); }
  testsupport::TempDir folder;
  char previous[4096];
};

TEST_F(Plugins, StartsThePluginWithItsArgumentsAndWaits) {
  testsupport::writeFile(folder.file("newsfinch.exe"), "#!/bin/sh\necho \"$0|$1|$#\" > started.txt\n");
  chmod(folder.file("newsfinch.exe").c_str(), 0755);
  EXPECT_TRUE(startPlugin(nullptr, kNewsfinchCommand));
  // $0 shows the bare name, and a $# of 1 with an empty $1 shows one empty argument; no message
  // box may appear.
  EXPECT_EQ(testsupport::readFile(folder.file("started.txt")), "newsfinch.exe||1\n");
  EXPECT_TRUE(winlayer::agent::transcript().empty());
}

TEST_F(Plugins, AMissingPluginIsReported) {
  EXPECT_TRUE(startPlugin(nullptr, kSharekiteCommand));
  const auto seen = winlayer::agent::transcript();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].caption, "Error");
  EXPECT_EQ(seen[0].text, "This plugin' as not been installed.\r\nPlease go to our site to download it.");
  // A missing plug-in still answers true; this command number answers false.
  EXPECT_FALSE(startPlugin(nullptr, 40029));
}

}  // namespace
