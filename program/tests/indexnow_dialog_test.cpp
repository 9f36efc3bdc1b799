// The IndexNow dialog of the Options menu, worked by a person through the
// real program: what it refuses, what it keeps, the key file it writes.
#include <gtest/gtest.h>
#include <testsupport/file_size_limit.h>

#include <cstdlib>
#include <string>

#include "indexnow_settings.h"
#include "program_run.h"

using testsupport::readFile;

namespace {

// The step that waits for the main window by its title. Every run starts with it, and it comes
// again after the dialog closes so that the Quit menu can be reached.
const std::string kWaitMain = std::string("wait \"") + kMainTitle + "\"";

}  // namespace

TEST(IndexNowDialog, RefusesABadKeyOrURLListAndKeepsGoodSettings) {
  ProgramHome home;
  // Each refused SAVE leaves the dialog open behind an OK message, so the steps fix one thing at a
  // time: the key ("short" is under 8 characters), the empty URL list, a scheme that is not web,
  // and then a second host. #1306 previews the key file as the key is typed. The file dialog is
  // answered with chosen.txt, yet the key file is expected under the key's own name in the program
  // directory.
  const ProgramRun run = home.play({kWaitMain,
                                    "menu \"Options|IndexNow...\"",
                                    "wait IndexNow",
                                    "expect #1301 https://api.indexnow.org/indexnow",
                                    "check #1300",
                                    "type #1302 short",
                                    "expect #1306 \"(no key file: the key is not valid)\"",
                                    "click SAVE",
                                    "answer OK \"The key must be 8 to 128 letters, digits or dashes.\"",
                                    "type #1302 good-key-123",
                                    "expect #1306 \"good-key-123.txt, holding: good-key-123\"",
                                    "click SAVE",
                                    "answer OK \"The URL list is empty: give your site's address\"",
                                    "type #1305 \"http://a.org/ ftp://a.org/x\"",
                                    "click SAVE",
                                    "answer OK \"This is not a web address (http:// or https://): ftp://a.org/x\"",
                                    "type #1305 \"http://a.org/ http://b.org/x\"",
                                    "click SAVE",
                                    "answer OK \"Every URL must be on a.org: http://b.org/x\"",
                                    "type #1305 \"http://a.org/ http://a.org/x\"",
                                    "click \"Write the key file...\"",
                                    "file chosen.txt",
                                    "answer OK \"The key file good-key-123.txt is written in\"",
                                    "click SAVE",
                                    "closed IndexNow",
                                    kWaitMain,
                                    "menu \"Files|Quit\"",
                                    "answer Yes \"Do you really want to Quit\""});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The saved file is read back with the program's own parser, so meaning is checked rather than
  // layout; the blank-separated URL box becomes two list entries.
  const vorlix::IndexNowSettings saved = vorlix::parseIndexNowSettings(readFile(home.file("indexnow.cfg")));
  EXPECT_TRUE(saved.enabled);
  EXPECT_EQ(saved.key, "good-key-123");
  EXPECT_EQ(saved.urls, (std::vector<std::string>{"http://a.org/", "http://a.org/x"}));
  EXPECT_EQ(readFile(home.file("good-key-123.txt")), "good-key-123");
}

TEST(IndexNowDialog, ThePersonGetsAKeyThatStaysAndCancelKeepsTheFile) {
  ProgramHome home;
  // One run: New key, then CANCEL. The key is expected to be kept in indexnow.cfg with IndexNow
  // still off, so CANCEL does not discard it.
  const std::vector<std::string> openAndCancel = {kWaitMain,
                                                  "menu \"Options|IndexNow...\"",
                                                  "wait IndexNow",
                                                  "click \"New key\"",
                                                  "click CANCEL",
                                                  "closed IndexNow",
                                                  kWaitMain,
                                                  "menu \"Files|Quit\"",
                                                  "answer Yes \"Do you really want to Quit\""};
  ASSERT_EQ(home.play(openAndCancel).exitCode, 0);
  const std::string first = readFile(home.file("indexnow.cfg"));
  const vorlix::IndexNowSettings settings = vorlix::parseIndexNowSettings(first);
  EXPECT_FALSE(settings.enabled);
  EXPECT_EQ(settings.key.size(), 32u);
  // A second identical run, New key included, must leave the file byte for byte as the first run
  // wrote it: the first key stays.
  ASSERT_EQ(home.play(openAndCancel).exitCode, 0);
  EXPECT_EQ(readFile(home.file("indexnow.cfg")), first);
}

TEST(IndexNowSettings, AWriteThatFailsKeepsTheSettingsItWouldReplace) {
  ProgramHome home;
  // Points the settings functions at the temporary directory; the variable is cleared before the
  // checks so later tests do not inherit it.
  ASSERT_EQ(setenv("VORLIX_HOME", home.dir().path().c_str(), 1), 0);
  vorlix::IndexNowSettings settings;
  settings.enabled = true;
  settings.key = "kept-key-123";
  settings.urls = {"http://a.org/"};
  ASSERT_TRUE(vorlix::writeIndexNowSettings(settings));
  const std::string kept = readFile(home.file("indexnow.cfg"));
  settings.key = "a-new-key-456";
  bool written;
  {
    // A file size limit of 8 bytes holds for this block only. That is far less than the formatted
    // settings, so the write must fail, and the earlier file with kept-key-123 must be left as it
    // was.
    const testsupport::FileSizeLimit limit(8);
    written = vorlix::writeIndexNowSettings(settings);
  }
  unsetenv("VORLIX_HOME");
  EXPECT_FALSE(written);
  EXPECT_EQ(readFile(home.file("indexnow.cfg")), kept);
}
