// The headless send command runs the real sending dialog: the agent presses
// SEND and the command stops the dialog once the session has ended.
#include <standin.h>
#include <testsupport/http_server.h>
#include <testsupport/files.h>
#include <testsupport/picture.h>
#include <vrx32.h>
#include <winlayer/agent.h>
#include <winlayer/layer.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "headless_send.h"
#include "loopback.h"
#include "options.h"
#include "program_exports.h"
#include "project_file.h"
#include "sending_dialog.h"
#include "sending_session.h"
#include "site_form.h"

using namespace vorlix;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

class HeadlessSend : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every file the program reads or writes is found under this temporary home.
    setenv("VORLIX_HOME", home.path().c_str(), 1);
    // The pace is raised for these tests; TearDown sets it back to 1.
    WinLayerSetPace(200);
    winlayer::agent::reset();
    std::filesystem::create_directories(maker.path() + "/~zeph/VORLIX/SCRIPTS");
    // The maker site's script, served from `maker`'s directory. The 0 under [INFOS] lists no info
    // files, unlike the tests that write a count of 1 and a path.
    writeFile(maker.path() + "/~zeph/VORLIX/SCRIPTS/Config.src", "[SITE]\r\n1\r\n@HOST@\r\n[INFOS]\r\n0\r\n");
    // RunsTheSendingDialogToTheReport expects hotbot.htm to end up holding this file's text.
    writeFile(home.file("empty.htm"), "empty");
    writeFile(home.file("noanswer.htm"), "no answer");
    std::string servers = "# test\r\ncounter.url = http://" + server.host() + "/counter\r\n";
    for (const char *engine : {"Lycos", "HotBot"})
      servers += std::string("engine.") + engine + " = " + server.host() + "\n";
    writeFile(home.file("servers.cfg"), servers);

    // The saved project has only the sending flag for Lycos set, with the same address in `url`
    // and in the Lycos field.
    SiteForm form;
    resetToNewForm(form);
    setText(form, field::url, "http://site.test/");
    setText(form, field::urlLycos, "http://site.test/");
    setFlag(form, field::sendLycos, 1);
    saveForm(form, home.file("site.vlx").c_str());
  }
  void TearDown() override {
    winlayer::agent::reset();
    WinLayerSetPace(1);
    unsetenv("VORLIX_HOME");
  }
  // A host with nothing listening gives the unreachable case.
  void makerSite(const std::string &host) { writeFile(home.file("Config.src"), "[SITE]\r\n1\r\n" + host + "\r\n"); }
  // Word 6 at 0: the session first fetches the user's own page, at `url`.
  void checkSiteAddress(const std::string &url) {
    // Seven native-order 32-bit words: the defaults that Options.FirstStartWritesTheDefaults
    // expects, except that the last word is 0.
    const int32_t words[7] = {100000, 5, 100000, 100000, 100000, 100000, 0};
    writeFile(home.file("vorlix.cfg"), std::string(reinterpret_cast<const char *>(words), sizeof words));
    SiteForm form;
    resetToNewForm(form);
    // loadForm returns more than zero when it read the project; the other fields are kept and only
    // `url` is changed.
    ASSERT_GT(loadForm(form, home.file("site.vlx").c_str()), 0);
    setText(form, field::url, url.c_str());
    saveForm(form, home.file("site.vlx").c_str());
  }
  std::string command() const { return "--send " + home.file("site.vlx"); }

  testsupport::TempDir home;
  testsupport::TempDir maker;
  standin::Server server{standin::Options{0, maker.path(), "", 1500}};
};

TEST_F(HeadlessSend, RunsTheSendingDialogToTheReport) {
  makerSite(server.host());
  testing::internal::CaptureStdout();
  const int exitCode = runHeadlessSend(command().c_str());
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(exitCode, 0) << printed;
  // Both lines must appear in this order: the prompt, then the start of the session.
  EXPECT_NE(printed.find("Click 'SEND' to run the process...\nVORLIX!  Initialization.\n"), std::string::npos);
  EXPECT_NE(printed.find("LYCOS\nSending info please wait...\nOK\n"), std::string::npos) << printed;
  EXPECT_NE(readFile(home.file("report.htm")).find("lycos.JPG"), std::string::npos);
  EXPECT_EQ(readFile(home.file("hotbot.htm")), "empty");

  bool opened = false, closed = false, doneAsked = false;
  for (const auto &entry : winlayer::agent::transcript()) {
    opened |= entry.kind == "Dialog" && entry.caption == "Sending process" && entry.text == "opened";
    closed |= entry.kind == "Dialog" && entry.caption == "Sending process" && entry.text == "closed";
    // The closing question must have been answered with Cancel for the command to finish.
    doneAsked |= entry.text.find("The promotion process is done") == 0 && entry.answer == "Cancel";
  }
  EXPECT_TRUE(opened && closed && doneAsked);
}

TEST_F(HeadlessSend, ChecksTheSiteAndSavesTheNewerVersionWhereTheUserChooses) {
  makerSite(server.host());
  writeFile(maker.path() + "/~zeph/VORLIX/SCRIPTS/Config.src",
            "[SITE]\r\n1\r\n@HOST@\r\n[INFOS]\r\n0\r\n[VERSIONS1]\r\n10\r\nhttp://@HOST@/new/VorlixDemo.exe\r\n");
  std::filesystem::create_directories(maker.path() + "/new");
  writeFile(maker.path() + "/new/VorlixDemo.exe", "newer program");
  writeFile(maker.path() + "/mysite.htm", "<HTML>my site</HTML>");
  // The session's first fetch of the user's page is pointed at a page the server has, so "Ok." is
  // printed.
  checkSiteAddress("http://" + server.host() + "/mysite.htm");
  winlayer::agent::CommonDialogAnswer save;
  save.ok = true;
  save.path = home.file("saved.exe");
  // The queued answer stands in for the person's choice in the save dialog, so the download must
  // land at `save.path`.
  winlayer::agent::queueCommonDialogAnswer(save);

  testing::internal::CaptureStdout();
  const int exitCode = runHeadlessSend(("--send --download-newer " + home.file("site.vlx")).c_str());
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(exitCode, 0) << printed;
  EXPECT_NE(printed.find("Attempt to fetch your page....\nOk.\n\n"), std::string::npos) << printed;
  EXPECT_EQ(readFile(home.file("saved.exe")), "newer program");
  bool progressShown = false, loadedTold = false;
  for (const auto &entry : winlayer::agent::transcript()) {
    progressShown |= entry.kind == "Dialog" && entry.caption == "Downloading...";
    loadedTold |= entry.text.find("File loaded successfully !") == 0 && entry.caption == "Info";
  }
  EXPECT_TRUE(progressShown && loadedTold);
}

TEST_F(HeadlessSend, AnUnreadableSiteAddressEndsTheSession) {
  makerSite(server.host());
  // This time the user's page sits on a host with nothing listening, so the session ends before
  // any report is written.
  checkSiteAddress("http://" + closedLoopbackHost() + "/");

  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int exitCode = runHeadlessSend(command().c_str());
  testing::internal::GetCapturedStdout();
  const std::string reason = testing::internal::GetCapturedStderr();
  EXPECT_NE(exitCode, 0);
  EXPECT_NE(reason.find("Cannot read your URL"), std::string::npos) << reason;
  EXPECT_FALSE(testsupport::fileExists(home.file("report.htm")));
}

TEST_F(HeadlessSend, TheViewerOfNewInfoFilesIsOpenedAndLeft) {
  makerSite(server.host());
  writeFile(maker.path() + "/~zeph/VORLIX/SCRIPTS/Config.src",
            "[SITE]\r\n1\r\n@HOST@\r\n[INFOS]\r\n1\r\n/infos/news.txt\r\n");
  std::filesystem::create_directories(maker.path() + "/infos");
  writeFile(maker.path() + "/infos/news.txt", "News of the week");

  testing::internal::CaptureStdout();
  const int exitCode = runHeadlessSend(("--send --viewer " + home.file("site.vlx")).c_str());
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(exitCode, 0) << printed;
  EXPECT_EQ(readFile(home.file("news.txt")), "News of the week");
  bool viewerOpened = false, viewerClosed = false;
  for (const auto &entry : winlayer::agent::transcript()) {
    viewerOpened |= entry.kind == "Dialog" && entry.caption == "Infos..." && entry.text == "opened";
    viewerClosed |= entry.kind == "Dialog" && entry.caption == "Infos..." && entry.text == "closed";
  }
  // The viewer must also have closed before the command returned.
  EXPECT_TRUE(viewerOpened && viewerClosed);
}

TEST_F(HeadlessSend, AnUnreachableMakerSiteEndsWithTheReason) {
  makerSite(closedLoopbackHost());

  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int exitCode = runHeadlessSend(command().c_str());
  testing::internal::GetCapturedStdout();
  const std::string reason = testing::internal::GetCapturedStderr();
  EXPECT_NE(exitCode, 0);
  EXPECT_NE(reason.find("ended early: Http sending request : Failed"), std::string::npos) << reason;
  EXPECT_FALSE(testsupport::fileExists(home.file("report.htm")));
}

// A project is judged loaded by the bytes read, whatever its name and
// wherever it lies; a quoted path may hold blanks.
TEST_F(HeadlessSend, LoadsAProjectOfAnyNameOnAnyPath) {
  makerSite(server.host());
  // One project with an unusual name and one under a directory with a blank in its name.
  const std::string places[] = {home.file("noname.vlx"), home.file("my projects/site.vlx")};
  std::filesystem::create_directories(home.file("my projects"));
  for (const std::string &place : places) {
    std::filesystem::copy_file(home.file("site.vlx"), place, std::filesystem::copy_options::overwrite_existing);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The path is quoted, so its blank does not split it.
    const int exitCode = runHeadlessSend(("--send \"" + place + "\"").c_str());
    testing::internal::GetCapturedStdout();
    const std::string reason = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, 0) << place << ": " << reason;
  }
}

TEST_F(HeadlessSend, KeepsTheNewerVersionWhereTheCommandSays) {
  makerSite(server.host());
  writeFile(maker.path() + "/~zeph/VORLIX/SCRIPTS/Config.src",
            "[SITE]\r\n1\r\n@HOST@\r\n[INFOS]\r\n0\r\n[VERSIONS1]\r\n10\r\nhttp://@HOST@/new/VorlixDemo2.exe\r\n");
  std::filesystem::create_directories(maker.path() + "/new");
  writeFile(maker.path() + "/new/VorlixDemo2.exe", "newer program");
  std::filesystem::create_directories(home.file("kept here"));
  const struct {
    // `option` is the flag as written on the command line; `kept` is where the file must end up.
    std::string option, kept;
  } cases[] = {
      {"--download-newer", home.file("VorlixDemo2.exe")},
      {"\"--download-newer=" + home.file("kept here/new.exe") + "\"", home.file("kept here/new.exe")},
  };
  for (const auto &test : cases) {
    testing::internal::CaptureStdout();
    const int exitCode = runHeadlessSend(("--send " + test.option + " " + home.file("site.vlx")).c_str());
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(exitCode, 0) << printed;
    EXPECT_EQ(readFile(test.kept), "newer program") << test.option;
  }
}

// A program directory far deeper than the 128-byte path fields works whole.
TEST_F(HeadlessSend, RunsInAProgramDirectoryWithALongPath) {
  makerSite(server.host());
  std::string deep = home.path();
  // Three levels of 100 characters each, so the directory alone runs past 300 characters.
  for (int level = 0; level < 3; ++level) deep += "/" + std::string(100, static_cast<char>('a' + level));
  std::filesystem::create_directories(deep);
  // The home's files are copied one by one, so the deep directory holds everything the send reads.
  for (const char *name : {"Config.src", "servers.cfg", "empty.htm", "noanswer.htm", "site.vlx"})
    std::filesystem::copy_file(home.file(name), deep + "/" + name);
  // TearDown unsets the variable, so the deep home ends with this test.
  setenv("VORLIX_HOME", deep.c_str(), 1);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int exitCode = runHeadlessSend(("--send " + deep + "/site.vlx").c_str());
  testing::internal::GetCapturedStdout();
  const std::string reason = testing::internal::GetCapturedStderr();
  EXPECT_EQ(exitCode, 0) << reason;
  EXPECT_NE(readFile(deep + "/report.htm").find("lycos.JPG"), std::string::npos);
  EXPECT_EQ(readFile(deep + "/hotbot.htm"), "empty");
}

// The watchdog stops a session stuck on a host that never answers; the
// command returns only once the sending thread has left.
TEST_F(HeadlessSend, AStoppedSessionHasEndedWhenTheCommandReturns) {
  makerSite(server.host());
  testsupport::HttpServer silent;
  // Every request to this server stalls, so the Lycos step never gets an answer.
  silent.setHandler([](const std::string &) {
    testsupport::HttpAnswer answer;
    answer.stall = true;
    return answer;
  });
  // Only Lycos is listed now, pointing at the silent server.
  writeFile(home.file("servers.cfg"), "engine.Lycos = " + silent.host() + "\n");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int exitCode = runHeadlessSend(command().c_str(), 3000);
  // Asked straight after the command returns, so true means the session had already ended by then.
  const bool endedFirst = waitForSessionEnd(0);
  testing::internal::GetCapturedStdout();
  const std::string reason = testing::internal::GetCapturedStderr();
  EXPECT_EQ(exitCode, 1);
  EXPECT_NE(reason.find("did not start or end in time"), std::string::npos) << reason;
  EXPECT_TRUE(endedFirst);
}

TEST(HeadlessSendCommand, NeedsTheFlagAndAProject) {
  EXPECT_TRUE(isHeadlessSendCommand("--send a.vlx"));
  EXPECT_FALSE(isHeadlessSendCommand("--sending a.vlx"));
  EXPECT_FALSE(isHeadlessSendCommand("a.vlx"));
  testing::internal::CaptureStderr();
  // Exit code 2 for a file that is not a project, even with a valid flag.
  EXPECT_EQ(runHeadlessSend("--send --viewer notaproject.txt"), 2);
  testing::internal::GetCapturedStderr();
}

// Where each control of a dialog sits in the dialog's snapshot.
std::vector<std::pair<int, RECT>> controlPlaces(HWND dialog) {
  std::vector<std::pair<int, RECT>> places;
  RECT outer{};
  GetWindowRect(dialog, &outer);
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT place{};
    GetWindowRect(child, &place);
    // Turns screen coordinates into offsets from the dialog's outer corner, as the snapshot is
    // indexed.
    OffsetRect(&place, -outer.left, -outer.top);
    places.push_back({GetDlgCtrlID(child), place});
  }
  return places;
}

// Whether a band of rows of a control holds text (black pixels).
bool holdsText(const testsupport::Picture &picture, const RECT &place, int top, int bottom) {
  // Rows run from `top` to `bottom` below the control's top edge. Three pixels are skipped at each
  // side to stay off the border, and only pure black counts as text.
  for (int y = place.top + top; y < place.top + bottom; ++y)
    for (int x = place.left + 3; x < place.right - 3; ++x)
      if (picture.at(x, y) == 0) return true;
  return false;
}

// Every control shows something besides the dialog's grey face, and the log
// holds text from its first row down to `logRows` pixels below.
void expectEveryControl(const testsupport::Picture &picture, const std::vector<std::pair<int, RECT>> &places,
                        int logRows) {
  ASSERT_GT(picture.width, 0);
  for (const auto &[id, place] : places) {
    bool drawn = false;
    for (int y = place.top; y < place.bottom && !drawn; ++y)
      for (int x = place.left; x < place.right && !drawn; ++x) drawn = picture.at(x, y) != 0xC0C0C0u;
    EXPECT_TRUE(drawn) << "control " << id << " is blank";
    if (id == kLogBox) {
      EXPECT_TRUE(holdsText(picture, place, 2, 16)) << "the log's first line";
      // A second band of rows, ending `logRows` below the top, must also hold text, so the log is
      // filled down to there.
      EXPECT_TRUE(holdsText(picture, place, logRows - 16, logRows)) << "the log's lines down to " << logRows;
    }
  }
}

TEST_F(HeadlessSend, TheSendingDialogShowsEveryControlAfterTheQuestionAndWhenItCloses) {
  makerSite(server.host());
  writeFile(maker.path() + "/~zeph/VORLIX/SCRIPTS/Config.src",
            "[SITE]\r\n1\r\n@HOST@\r\n[INFOS]\r\n1\r\n/infos/news.txt\r\n");
  std::filesystem::create_directories(maker.path() + "/infos");
  writeFile(maker.path() + "/infos/news.txt", "News of the week");
  testsupport::TempDir snapshots;
  // The layer writes a snapshot into this directory; the closing one is found below by
  // "Sending_process" in its file name.
  setenv("WINLAYER_SNAPSHOTS", snapshots.path().c_str(), 1);

  // A person looks at the dialog once the question has been answered.
  std::vector<std::pair<int, RECT>> places;
  std::atomic<bool> looked{false};
  std::thread person([&] {
    HWND dialog = nullptr;
    // Waits up to about 30 seconds, in 2 ms steps, for the dialog to appear.
    for (int waited = 0; dialog == nullptr && waited < 30000; waited += 2) {
      dialog = winlayer::agent::findWindow("Sending process");
      Sleep(2);
    }
    // Places are read before the wait, while the dialog is surely still open.
    places = controlPlaces(dialog);
    // Polls the transcript, up to 60000 one-millisecond sleeps, until the question about new info
    // files has been asked.
    for (int waited = 0; waited < 60000; ++waited) {
      bool asked = false;
      for (const auto &entry : winlayer::agent::transcript())
        asked |= entry.text.find("new info files") != std::string::npos;
      if (asked) break;
      Sleep(1);
    }
    looked = winlayer::agent::saveSnapshot(dialog, snapshots.file("question.png"));
  });
  testing::internal::CaptureStdout();
  const int exitCode = runHeadlessSend(command().c_str());
  const std::string printed = testing::internal::GetCapturedStdout();
  // Joining before the checks makes `places` and `looked` safe to read on this thread.
  person.join();
  unsetenv("WINLAYER_SNAPSHOTS");
  EXPECT_EQ(exitCode, 0) << printed;
  ASSERT_TRUE(looked);
  ASSERT_FALSE(places.empty());

  std::string closing;
  for (const auto &entry : std::filesystem::directory_iterator(snapshots.path()))
    if (entry.path().filename().string().find("Sending_process") != std::string::npos) closing = entry.path().string();
  ASSERT_FALSE(closing.empty());
  SCOPED_TRACE("after the question");
  // Right after the question the log need hold only its first line of 16 rows.
  expectEveryControl(testsupport::readPng(snapshots.file("question.png")), places, 16);
  SCOPED_TRACE("when it closes");
  RECT log{};
  for (const auto &[id, place] : places)
    if (id == kLogBox) log = place;
  // The whole log: by the end it fills its box to the last line.
  expectEveryControl(testsupport::readPng(closing), places, log.bottom - log.top - 4);
}

TEST(FitBitmap, DrawsOnlyInTheTwoModesAndOnlyKnownBitmaps) {
  HWND box = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 64, 30, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(box, nullptr);
  // The picture control is child 1085 of `box`, the control that VRXFitBitmapInto is given.
  HWND picture = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 0, 64, 30, box,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(1085)), nullptr, nullptr);
  ASSERT_NE(picture, nullptr);
  EXPECT_NE(VRXFitBitmapInto(box, 1085, 110, 2), 0);
  EXPECT_NE(VRXFitBitmapInto(box, 1085, 110, 1), 0);
  // Mode 3 draws nothing and returns 0.
  EXPECT_EQ(VRXFitBitmapInto(box, 1085, 110, 3), 0);
  // A bitmap resource the program does not have also gives 0.
  EXPECT_EQ(VRXFitBitmapInto(box, 1085, 4242, 2), 0);
  DestroyWindow(box);
}

TEST(Options, FirstStartWritesTheDefaults) {
  testsupport::TempDir home;
  setenv("VORLIX_HOME", home.path().c_str(), 1);
  loadOptions();
  // The first start writes the file even though none existed before.
  const std::string bytes = readFile(home.file("vorlix.cfg"));
  // Seven native-order 32-bit words; the options array is loaded from the same values.
  const int32_t expected[7] = {100000, 5, 100000, 100000, 100000, 100000, 1};
  EXPECT_EQ(bytes, std::string(reinterpret_cast<const char *>(expected), sizeof expected));
  EXPECT_EQ(VRXOptions[1], 5u);
  unsetenv("VORLIX_HOME");
}

}  // namespace
