#include <standin.h>
#include <testsupport/files.h>
#include <vrx32.h>
#include <winlayer/agent.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "configuration.h"
#include "loopback.h"
#include "version_check.h"

using namespace vorlix;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// The main window's check, with a plain fetch standing in for the progress
// dialog and a fixed path for the save dialog.
class VersionCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("VORLIX_HOME", home.path().c_str(), 1);
    winlayer::agent::reset();
    std::filesystem::create_directories(maker.path() + "/~zeph/VORLIX/SCRIPTS");
    std::filesystem::create_directories(maker.path() + "/~zeph/VORLIX/FILES");
    writeFile(maker.path() + "/~zeph/VORLIX/FILES/vorlix2.exe", "new program");
    // Configuration is reset before the site is written, so no site list carries over from an
    // earlier test.
    configuration() = Configuration{};
    std::strcpy(configuration().sites[0], server.host().c_str());
  }
  void TearDown() override {
    winlayer::agent::reset();
    unsetenv("VORLIX_HOME");
  }
  // Writes the script the check downloads: a site section, then a VERSIONS1 section with the given
  // number and a download URL into the FILES folder made in SetUp.
  void announce(int version) {
    writeFile(maker.path() + "/~zeph/VORLIX/SCRIPTS/Config.src",
              "[SITE]\r\n1\r\n@HOST@\r\n[VERSIONS1]\r\n" + std::to_string(version) +
                  "\r\nhttp://@HOST@/~zeph/VORLIX/FILES/vorlix2.exe\r\n");
  }
  // The fetch callback reads the URL directly instead of through a progress dialog. The save
  // callback stands in for the save dialog and always answers home/saved-<name>, the file test 109
  // reads back.
  void check() {
    checkForNewerVersion(
        nullptr, [](const char *url) -> void * { return VRXInternetReadFile(url); },
        [this](const char *name) { return home.file(std::string("saved-") + name); });
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> shown;
    for (const auto &entry : winlayer::agent::transcript()) shown.push_back(entry.text);
    return shown;
  }

  testsupport::TempDir home;
  testsupport::TempDir maker;
  // Declared after maker, so maker's folder already exists when the server is built from its path.
  // Members are built in declaration order.
  standin::Server server{standin::Options{0, maker.path(), "", 1500}};
};

TEST_F(VersionCheck, NineIsNotNewer) {
  announce(9);
  check();
  EXPECT_EQ(texts(), std::vector<std::string>{"I did't found any newer version on our site"});
  // Even when no newer version is offered, the fetched Config.src is left in the home folder.
  EXPECT_NE(readFile(home.file("Config.src")).find("[VERSIONS1]"), std::string::npos);
}

TEST_F(VersionCheck, TenIsOfferedAndSavedWhereTheUserChose) {
  announce(10);
  // Answers yes to the offer before check runs, so the download goes ahead.
  winlayer::agent::queueMessageBoxAnswer(IDYES);
  check();
  EXPECT_EQ(readFile(home.file("saved-vorlix2.exe")), "new program");
  EXPECT_EQ(texts().back(), "File loaded successfully !\r\nDon't forget to run this file in order to update VORLIX!");
}

TEST_F(VersionCheck, NoAnswerFromTheMakerSite) {
  // The only site now names a loopback host where nothing answers, so the fetch fails and a single
  // message is shown.
  std::strcpy(configuration().sites[0], closedLoopbackHost().c_str());
  check();
  EXPECT_EQ(texts(), std::vector<std::string>{"Cannot connect to Corvane WEB site."});
}

}  // namespace
