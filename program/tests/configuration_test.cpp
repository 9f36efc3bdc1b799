/*
 * Tests the configuration reader on in-memory texts and on files in a temporary program directory:
 * section parsing, value limits, truncated input, the Config.src and Config.bak pair, a long
 * program directory and the maker-site URL. File tests point VORLIX_HOME at a fresh directory and
 * clear the recorded message boxes, so each test sees only its own files and dialogs.
 */
#include <testsupport/files.h>
#include <winlayer/agent.h>

#include <gtest/gtest.h>

#include <vrx32.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "configuration.h"
#include "program_dir.h"
#include "project_file.h"
#include "site_form.h"
#include "startup.h"

using namespace vorlix;

namespace {

// Parses into a default-constructed Configuration, so keys absent from the text show their default
// values.
Configuration parsed(const std::string &text) {
  Configuration config;
  parseConfiguration(text.data(), text.size(), config);
  return config;
}

// Unknown sections such as [OTHER] are skipped without disturbing the sections after them.
TEST(ConfigurationParse, ReadsEverySection) {
  const Configuration config = parsed(
      "Maker configuration\r\n"
      "[SITE]\r\n2\r\nfirst.test\r\nsecond.test:81\r\n"
      "[SITEWEB]\r\nhttp://second.test/\r\n"
      "[OTHER]\r\nignored value\r\n"
      "[VERSIONS1]\r\n10\r\nhttp://second.test/files/vorlix2.exe\r\n"
      "[VERSIONS2]\r\n3\r\nsecond text\r\n"
      "[INFOS]\r\n2\r\n/news/a.txt\r\n/news/b.txt\r\n");
  EXPECT_EQ(config.siteCount, 2);
  EXPECT_STREQ(config.sites[0], "first.test");
  EXPECT_STREQ(config.sites[1], "second.test:81");
  EXPECT_STREQ(config.siteWeb, "http://second.test/");
  EXPECT_EQ(config.version1, 10);
  EXPECT_STREQ(config.version1Url, "http://second.test/files/vorlix2.exe");
  EXPECT_EQ(config.version2, 3);
  EXPECT_STREQ(config.version2Text, "second text");
  EXPECT_EQ(config.version3, 16) << "a missing key keeps its value";
  EXPECT_EQ(config.infoCount, 2);
  EXPECT_STREQ(config.infos[1], "/news/b.txt");
}

// Values stop at a control byte or a byte above 127 and are cut to their slots: a 40-character
// host keeps 31 characters, and 12345 is read as 1234.
TEST(ConfigurationParse, ValuesEndAtControlOrHighBytesAndAreCutToTheirSlots) {
  const std::string longHost(40, 'h');
  const Configuration config =
      parsed("[SITE]\r\n1\r\n" + longHost + "\r\n[SITEWEB]\r\nhttp://a.test/\xe9tail\r\n[VERSIONS1]\r\n12345\r\nu\r\n");
  EXPECT_STREQ(config.sites[0], std::string(31, 'h').c_str());
  EXPECT_STREQ(config.siteWeb, "http://a.test/");
  EXPECT_EQ(config.version1, 1234) << "a number has at most four digits";
}

// The declared count of 20 is kept while only sixteen entries are stored; the four surplus lines
// are skipped, so the next section still parses.
TEST(ConfigurationParse, ListsLongerThanTheirSlotsKeepSixteenEntries) {
  std::string text = "[INFOS]\r\n20\r\n";
  for (int entry = 0; entry < 20; ++entry) text += "/f" + std::to_string(entry) + ".txt\r\n";
  text += "[SITEWEB]\r\nhttp://after.test/\r\n";
  const Configuration config = parsed(text);
  EXPECT_EQ(config.infoCount, 20);
  EXPECT_EQ(config.storedInfos(), 16);
  EXPECT_STREQ(config.infos[15], "/f15.txt");
  EXPECT_STREQ(config.siteWeb, "http://after.test/");
}

// The fields a truncated text can reach, as one line to compare.
std::string reached(const Configuration &config) {
  // Only the first two sites are shown; an empty slot appears as nothing between the bars.
  return "sites " + std::to_string(config.siteCount) + " [" + config.sites[0] + "|" + config.sites[1] + "] web [" +
         config.siteWeb + "] v1 " + std::to_string(config.version1) + " [" + config.version1Url + "] infos " +
         std::to_string(config.infoCount);
}

// Untouched values show the defaults of 16 and empty text; a SITE header, even one cut short, sets
// the site count to 0, and a list cut short keeps the entries it reached.
TEST(ConfigurationParse, TruncatedTextNeverReadsPastItsEnd) {
  const struct {
    const char *text;
    const char *expected;
  } cases[] = {
      {"[SITE", "sites 0 [|] web [] v1 16 [] infos 16"},
      {"[SITE]", "sites 0 [|] web [] v1 16 [] infos 16"},
      {"[SITE]\r\n3\r\nonly", "sites 3 [only|] web [] v1 16 [] infos 16"},
      {"[SITEWEB]\r\nhttp://cut", "sites 16 [|] web [http://cut] v1 16 [] infos 16"},
      {"[VERSIONS1]\r\n9", "sites 16 [|] web [] v1 9 [] infos 16"},
      {"[VERSIONS1]\r\n12\r\nhttp://v", "sites 16 [|] web [] v1 12 [http://v] infos 16"},
      {"[INFOS]\r\n", "sites 16 [|] web [] v1 16 [] infos 0"},
  };
  for (const auto &c : cases) {
    // A block of exactly the text's bytes, without a terminator, so that the
    // sanitizer catches a read of one byte past it.
    const size_t length = std::strlen(c.text);
    std::unique_ptr<char[]> block(new char[length]);
    std::memcpy(block.get(), c.text, length);
    Configuration config;
    parseConfiguration(block.get(), length, config);
    EXPECT_EQ(reached(config), c.expected) << c.text;
  }
}

class ConfigurationFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program directory comes from VORLIX_HOME, so each test gets its own empty one.
    setenv("VORLIX_HOME", home.path().c_str(), 1);
    winlayer::agent::reset();
  }
  void TearDown() override { unsetenv("VORLIX_HOME"); }
  testsupport::TempDir home;
};

// Reading a good Config.src copies it to Config.bak; a later empty Config.src is rewritten from
// the backup, and no message box is shown.
TEST_F(ConfigurationFiles, SourceIsBackedUpAndRestoredFromTheBackup) {
  const std::string text = "[SITE]\r\n1\r\nmaker.test\r\n[SITEWEB]\r\nhttp://one.test/\r\n";
  testsupport::writeFile(home.file("Config.src"), text);
  ASSERT_TRUE(readConfiguration(nullptr));
  EXPECT_EQ(testsupport::readFile(home.file("Config.bak")), text);
  EXPECT_STREQ(configuration().siteWeb, "http://one.test/");

  testsupport::writeFile(home.file("Config.src"), "");
  ASSERT_TRUE(readConfiguration(nullptr));
  EXPECT_EQ(testsupport::readFile(home.file("Config.src")), text);
  EXPECT_TRUE(winlayer::agent::transcript().empty());
}

// A source naming no maker site, here an HTML error page, is replaced by the backup instead of
// being backed up.
TEST_F(ConfigurationFiles, ASourceNamingNoMakerSiteGivesWayToTheBackup) {
  const std::string good = "[SITE]\r\n1\r\nmaker.test\r\n";
  testsupport::writeFile(home.file("Config.bak"), good);
  testsupport::writeFile(home.file("Config.src"), "<HTML>Not Found</HTML>");
  ASSERT_TRUE(readConfiguration(nullptr));
  EXPECT_EQ(testsupport::readFile(home.file("Config.bak")), good);
  EXPECT_EQ(testsupport::readFile(home.file("Config.src")), good);
  EXPECT_STREQ(configuration().sites[0], "maker.test");
}

// Every file of the program works in a program directory whose path is far
// longer than the fixed 128-byte fields that keep a copy of it.
TEST_F(ConfigurationFiles, AProgramDirectoryWithALongPathWorks) {
  std::string folder = home.path();
  // Three levels of 100 characters each add over 300 characters to the path.
  for (int level = 0; level < 3; ++level) folder += "/" + std::string(100, static_cast<char>('a' + level));
  std::filesystem::create_directories(folder);
  setenv("VORLIX_HOME", folder.c_str(), 1);
  testsupport::writeFile(folder + "/Config.src", "[SITE]\r\n1\r\nmaker.test\r\n");
  ASSERT_TRUE(readConfiguration(nullptr)) << folder.size();
  EXPECT_EQ(testsupport::readFile(folder + "/Config.bak"), "[SITE]\r\n1\r\nmaker.test\r\n");

  const StartupResult started = startProgram(nullptr, nullptr, "", SW_SHOWNORMAL);
  ASSERT_TRUE(started.configured);
  // TEMPORARYFILE holds the snapshot path cut to its size minus one.
  EXPECT_EQ(std::string(TEMPORARYFILE), programFile(kSnapshotName).substr(0, sizeof TEMPORARYFILE - 1));
  setText(*siteForm(), field::title, "kept");
  takeSnapshot(*siteForm());
  setText(*siteForm(), field::title, "changed");
  restoreSnapshot(*siteForm());
  EXPECT_EQ(fieldText(*siteForm(), field::title), "kept");
  endProgram();
}

// With an empty directory both files are missing, which gives false and exactly one message box.
TEST_F(ConfigurationFiles, NeitherFileUsableSaysTheConfigurationIsCorrupted) {
  EXPECT_FALSE(readConfiguration(nullptr));
  const auto seen = winlayer::agent::transcript();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].caption, "Security Error");
  EXPECT_EQ(seen[0].text, "The configuration file is corrupted\r\nYou need to uninstall and install Vorlix! again...");
}

// This writes into the shared global configuration; the port stays part of the host in the URL.
TEST(ConfigurationUrl, NamesTheMakerSiteScript) {
  std::strcpy(configuration().sites[1], "second.test:81");
  EXPECT_EQ(configurationUrl(1), "http://second.test:81/~zeph/VORLIX/SCRIPTS/Config.src");
}

}  // namespace
