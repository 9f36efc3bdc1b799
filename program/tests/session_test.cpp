// Whole sending sessions against the stand-in on loopback, with time running
// fast (the layer's pace) and the agent answering the questions.
#include <standin.h>
#include <testsupport/files.h>
#include <vrx32.h>
#include <winlayer/agent.h>
#include <winlayer/layer.h>

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "category_tables.h"
#include "configuration.h"
#include "country_names_guard.h"
#include "engine_dialogs.h"
#include "loopback.h"
#include "engines.h"
#include "indexnow_settings.h"
#include "maker_site.h"
#include "options.h"
#include "report.h"
#include "sending_session.h"
#include "session_log.h"
#include "site_form.h"
#include "submitter.h"

using namespace vorlix;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// SetUp writes this page to empty.htm. After a session, the page saved for each unselected engine
// must match it.
constexpr char kEmptyPage[] = "<HTML><BODY>not sent</BODY></HTML>";
// SetUp writes this page to noanswer.htm. An engine that gives no answer ends up with this page
// saved as its answer file.
constexpr char kNoAnswerPage[] = "<HTML><BODY>no answer</BODY></HTML>";

// Builds the Config.src the maker site serves: one host, the site's web address, a version number
// with its download address, then the given INFOS text. The version decides whether a newer
// version is offered, as NewerVersionIsOfferedFromTen shows.
std::string makerConfig(int version, const std::string &infos) {
  return "[SITE]\r\n1\r\n@HOST@\r\n[SITEWEB]\r\nhttp://@HOST@/~zeph/VORLIX/\r\n[VERSIONS1]\r\n" +
         std::to_string(version) + "\r\nhttp://@HOST@/~zeph/VORLIX/FILES/vorlix2.exe\r\n" + infos;
}

class Session : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own program folder through VORLIX_HOME, so reports, answer pages and
    // Config.src never touch another test's files.
    setenv("VORLIX_HOME", home.path().c_str(), 1);
    // LinkStar also keeps its answer in the current directory: keep it out of the caller's.
    ASSERT_NE(getcwd(previousDirectory, sizeof previousDirectory), nullptr);
    ASSERT_EQ(chdir(home.path().c_str()), 0);
    // Runs the layer's waits faster; TearDown sets the pace back to 1.
    WinLayerSetPace(200);
    // Clears what the agent recorded and any handler from an earlier test, so transcript checks
    // see only this session.
    winlayer::agent::reset();
    VRXOptions[0] = 3000;  // connect time-out
    VRXOptions[1] = 1;
    for (int word = 2; word < 6; ++word) VRXOptions[word] = 5000;
    programOptions().words[6] = 1;

    // Tree the standin server serves from maker.path(): SCRIPTS holds Config.src, and INFOS holds
    // the information files and the warning of the week.
    std::filesystem::create_directories(maker.path() + "/~zeph/VORLIX/SCRIPTS");
    std::filesystem::create_directories(maker.path() + "/~zeph/VORLIX/INFOS");
    // Version 9 with one information file, news.txt. Tests that need other answers call
    // serveConfig again before run.
    serveConfig(9, "[INFOS]\r\n1\r\n/~zeph/VORLIX/INFOS/news.txt\r\n");
    writeFile(maker.path() + "/~zeph/VORLIX/INFOS/news.txt", "News\r\n");
    writeFile(maker.path() + "/~zeph/VORLIX/INFOS/warning.src", "Mind the gap\r\nand more");
    writeFile(home.file("empty.htm"), kEmptyPage);
    writeFile(home.file("noanswer.htm"), kNoAnswerPage);
    // The local configuration names only the standin host, so the first maker host asked answers.
    writeLocalConfig({server.host()});

    resetToNewForm(form);
    // All engines point at the same host. The server tells them apart by path, as
    // engineRequestLines relies on.
    for (int engine = 0; engine < kEngineCount; ++engine) world.engineHosts[engine] = server.host();
    world.counterUrl = "http://" + server.host() + "/~zeph/VORLIX/SCRIPTS/counter.cgi";
    world.addresses = {"biz@rcpt", "mall@rcpt"};
  }

  void TearDown() override {
    // Cleared so a listener set by one test does not stay set after it.
    setLogListener(nullptr);
    WinLayerSetPace(1);
    unsetenv("VORLIX_HOME");
    // Goes back to the folder saved in SetUp, so the process does not stay in this test's home
    // folder.
    EXPECT_EQ(chdir(previousDirectory), 0);
  }

  void serveConfig(int version, const std::string &infos) {
    // Replaces the maker's Config.src; the next session downloads this one.
    writeFile(maker.path() + "/~zeph/VORLIX/SCRIPTS/Config.src", makerConfig(version, infos));
  }

  void writeLocalConfig(const std::vector<std::string> &sites) {
    // Writes the local Config.src with the host count and one host per line. It then resets the
    // in-memory configuration and reads the file back, so the next session starts from exactly
    // these hosts.
    std::string text = "[SITE]\r\n" + std::to_string(sites.size()) + "\r\n";
    for (const std::string &site : sites) text += site + "\r\n";
    writeFile(home.file("Config.src"), text);
    configuration() = Configuration{};
    ASSERT_TRUE(readConfiguration(nullptr));
  }

  void fillForm() {
    // A URL with a blank and an ampersand shows how each engine's request treats both.
    setText(form, field::url, "http://my site.test/a&b");
    setText(form, field::ownerName, "Ann Lee");
    setText(form, field::title, "Rock & Roll");
    setText(form, field::description, "Songs, tapes: and more");
    setText(form, field::email, "ann@site.test");
    setText(form, field::company, "Lee & Sons");
    setText(form, field::category555, "Zoos");
    setText(form, field::yahooCategory, "Arts/Design");
    // Copies the URL into every engine's URL field and ticks every engine's send flag, so one
    // session sends to every engine in kEngines.
    for (const Engine &engine : kEngines) {
      setText(form, *engine.urlField, text(form, field::url));
      setFlag(form, engine.sendFlag, 1);
    }
  }

  // Runs one session to its end and returns how it ended.
  SessionEnd run(std::function<void(int)> showLogo = nullptr) {
    // showLogo is left empty unless a test passes one. posted and warning are written under
    // seenGuard.
    SessionView view;
    view.showLogo = std::move(showLogo);
    view.post = [this](UINT message) {
      std::lock_guard<std::mutex> lock(seenGuard);
      posted.push_back(message);
    };
    view.showWarning = [this](const char *text) {
      std::lock_guard<std::mutex> lock(seenGuard);
      warning = text;
    };
    // setupSession must come before pressSend. pressSend returns true when a session starts, and
    // waitForSessionEnd waits up to 60000 for it to end.
    setupSession(&form, world, view);
    EXPECT_TRUE(pressSend());
    EXPECT_TRUE(waitForSessionEnd(60000));
    return lastSessionEnd();
  }

  std::vector<std::string> engineRequestLines() const {
    // Keeps only request lines whose path the server maps to an engine, dropping the maker site's
    // requests. For "GET /x?q HTTP/1.0" the object is "/x?q", from byte 4 to the last blank, and
    // the part before '?' decides.
    std::vector<std::string> lines;
    for (const std::string &line : server.requestLines()) {
      const std::string object = line.substr(4, line.rfind(' ') - 4);
      if (!standin::engineOfPath(object.substr(0, object.find('?'))).empty()) lines.push_back(line);
    }
    return lines;
  }

  bool askedAboutNewerVersion() const {
    // True when any message the agent saw contains the newer-version question.
    for (const auto &entry : winlayer::agent::transcript())
      if (entry.text.find("I've found a newer version of VORLIX!") != std::string::npos) return true;
    return false;
  }

  // home is the program folder, both VORLIX_HOME and the working directory during a test. maker is
  // the tree the server serves as the maker's site.
  testsupport::TempDir home;
  char previousDirectory[4096] = {};
  testsupport::TempDir maker;
  standin::Server server{standin::Options{0, maker.path(), "", 1500}};
  SiteForm form;
  OutsideWorld world;
  // Guards posted and warning, which the session view's callbacks fill.
  std::mutex seenGuard;
  std::vector<UINT> posted;
  std::string warning;
};

TEST_F(Session, EveryEngineGetsItsRequestLineByteForByte) {
  fillForm();
  // logText in the failure message shows where the session stopped.
  ASSERT_EQ(run(), SessionEnd::completed) << logText();

  // Written out whole: blanks become plus signs, and the engines that ask
  // for it get every other byte but = + ? & escaped.
  const std::vector<std::string> expected = {
      "GET /cgi-shl/dbml.exe?Template=/maazdocs/addbiz/nextcat.dbm&CategoryOne_required=Zoos"
      "&next=one HTTP/1.0",
      "GET /cgi-shl/dbml.exe?Template=/maazdocs/addbiz/includes/ck_out.dbm&CategoryOne_required=Zoos"
      "&YourName_required=Ann+Lee&YourEmail_required=ann@site.test&GlobalAC=100&CompanyName=Lee+&+Sons"
      "&NameOfOrg=Lee+&+Sons&Street&City=&StateProvince=&ZipPostalCode=&Country=&keywords="
      "&Description=Songs,+tapes:+and+more&ContactYesNo=Yes HTTP/1.0",
      "GET /cgi-shl/dbml.exe?Template=/maazdocs/addbiz/includes/thanks.dbm&DateTime=CurrentDateTime"
      "&CompanyName=Lee+&+Sons&URL=http://my+site.test/a&b&CategoryOne=Zoos&GlobalAC=100&OneAC=&TwoAC="
      "&ThreeAC=&Street&City=&StateProvince=&ZipPostalCode=&Country=&YourName=Ann+Lee"
      "&YourEmail=ann@site.test&ContactYesNo=Yes&keywords=&NameOfOrg=Lee+&+Sons"
      "&Description=Songs,+tapes:+and+more HTTP/1.0",
      "GET /fast/add?category=Arts/Design&title=Rock+&+Roll&url=http://my+site.test/a&b&city=&state="
      "&country=&comments=Songs,+tapes:+and+more&name=Ann+Lee&email=ann@site.test&class=Add&pass=1 HTTP/1.0",
      "GET %2fcgi%2dbin%2fnewurl?q=http%3a%2f%2fmy+site%2etest%2fa&b HTTP/1.0",
      "GET %2fcgi%2finfo%2ecgi?url=http%3a%2f%2fmy+site%2etest%2fa&b&MessageType=addsite"
      "&path=%2fquery%2eHTMLBUF&form=1&display=excite HTTP/1.0",
      "GET /addurl.html?newurl=http://my+site.test/a&b HTTP/1.0",
      "GET %2fcgi%2dbin%2fregister?query=http%3a%2f%2fmy+site%2etest%2fa&b HTTP/1.0",
      "GET /cgi-bin/submit?submission=http://my+site.test/a&b&gentle=gentle HTTP/1.0",
      "GET /cgi-bin/addURL.cgi?URLS=http://my+site.test/a&b HTTP/1.0",
      "GET /cgi-bin/rbox/addform.pl?to=biz@rcpt&Subject=Clickit's+Add-a-Link&location=/touch/addthnx.htm"
      "&from=ann@site.test&url=http://my+site.test/a&b&ContentofURL=Songs,+tapes:+and+more"
      "&PULSEService=Executive+Job+Search+&+Recruiting+&category=Technology&category=Finances"
      "&category=Monetary&category=Manufactured+Goods&business=y&consumer=y&direct=y&classified=y&KeyWords="
      "&firstname=Ann+Lee&lastname=Ann+Lee&title=Rock+&+Roll&company=Lee+&+Sons&address=&city=&state="
      "&country=&zip=&tel=&fax=&correction= HTTP/1.0",
      "GET /homepage?title=Rock+&+Roll&url=http://my+site.test/a&b&keywords=&org=Lee+&+Sons&city=&state="
      "&country=&name=Ann+Lee&name=Ann+Lee&email=ann@site.test&descrip=Songs,+tapes:+and+more HTTP/1.0",
      "GET /linkstar/bin/submit-ecard?SUBMIT_newid=Submit+anyway&C_ADDRESS1=&C_ADDRESS2=++"
      "&C_CATEGORY=++,++,++,++,++,++,++,++&C_CITY=&C_COMPANY=Lee+&+Sons&C_COUNTRY=ANYAR"
      "&C_DESC=Songs,+tapes:+and+more&C_EMAIL=ann@site.test&C_FAX=&C_HOME=http://my+site.test/a&b&C_ID="
      "&C_MAINT=ann@site.test&C_NAME=Ann+Lee&C_NAMET=Rock+&+Roll&C_ORIGIN=VORLIX&C_PHONE=&C_STATE=&C_TOLL="
      "&C_ZIP=&MODE=&SUBMIT=yes&form=ecard HTTP/1.0",
      "GET /AddURL?url=http://my+site.test/a&b HTTP/1.0",
      "GET /cgi-bin/submph22.pl?&company=Lee+&+Sons&site=Rock+&+Roll&description=Songs,+tapes:+and+more"
      "&url=http://my+site.test/a&b&keywords=&sendto=ann@site.test&company=Lee+&+Sons&name=Ann+Lee&city="
      "&state=&country=&mallname=&recipient=mall@rcpt&subject=Sample+Form HTTP/1.0",
      "GET /docs/addlist.cgi?name=Ann+Lee&email=ann@site.test&form=webupdate+&url=http://my+site.test/a&b"
      "&pname=Rock+&+Roll&desc=Songs,+tapes:+and+more&keyw=&city=&state=&country=Afghanistan&wr=w"
      "&alert=been+here+done+that HTTP/1.0",
      "GET /cgibin/zyview.cgi/D=newlinks/V=add_commit?URL=http://my+site.test/a&b&TITLE=Rock+&+Roll"
      "&DESCRIPTION=Songs,+tapes:+and+more HTTP/1.0",
  };
  // Compared as one list, so order counts: the three 555-1212 steps first, then each other engine
  // in kEngines order.
  EXPECT_EQ(engineRequestLines(), expected);

  const std::string report = readFile(home.file("report.htm"));
  // The report keeps the form's texts as typed: the ampersand is not escaped and the blank stays a
  // blank.
  EXPECT_NE(report.find("<P>CLIENT&nbsp;:Lee & Sons</P><P>URL&nbsp;:http://my site.test/a&b</P>"), std::string::npos);
  // LinkMonster's entry is the last, so its closing rule is followed straight by the page end.
  EXPECT_NE(
      report.find("<P><IMG SRC=\"Linkmonster.JPG\" HEIGHT=60 WIDTH=128>Your registration has been sent correctly"
                  "\r\nOK\r\n<IMG SRC=\"Line2.jpg\" HEIGHT=15 WIDTH=781></A></P><P>&nbsp;</P></UL></BODY></HTML>"),
      std::string::npos);
  // Infoseek's answer page is saved as infoseekultra.htm.
  EXPECT_NE(readFile(home.file("infoseekultra.htm")).find("<H1>Infoseek</H1>"), std::string::npos);
  EXPECT_EQ(posted.back(), kSessionDoneMessage);
  // The transcript file begins with the first wrapped log text, with nothing before it.
  EXPECT_EQ(readFile(home.file("transcript.htm")).find("<FONT SIZE=-1>"), 0u);
}

TEST_F(Session, LogOfAOneEngineSessionReadsAsDocumented) {
  // Only HotBot is ticked, so the log has a single engine entry.
  setFlag(form, field::sendHotBot, 1);
  setText(form, field::urlHotBot, "http://site.test/");
  ASSERT_EQ(run(), SessionEnd::completed);
  // Maker connection steps, configuration and information steps, the warning, the registration
  // line, two separator lines, then the engine name and its status.
  EXPECT_EQ(logText(),
            "VORLIX!  Initialization.\r\nOk.\r\n\r\nConnection to your Provider\r\nInternet Open : OK\r\n"
            "Internet Connect : OK\r\nHttp opening request : OK\r\nHttp sending request : OK\r\n"
            "Checking configuration\r\nLooking for informations files\r\nLoading info file...please wait...\r\n"
            "Downloading Warning of the week\r\nEntering auto registration process\r\n\r\n"
            "---------------------------------------------------------------\r\n\r\n"
            "---------------------------------------------------------------\r\nHOTBOT\r\nOK\r\n");
  // A short warning without a tab reaches showWarning whole, line breaks included.
  EXPECT_EQ(warning, "Mind the gap\r\nand more");
}

TEST_F(Session, NoEngineSelectedWritesSkipPagesAndAnEmptyReport) {
  // No send flag is set, so no engine request is made.
  ASSERT_EQ(run(), SessionEnd::completed);
  for (const Engine &engine : kEngines)
    EXPECT_EQ(readFile(home.file(engine.submission.skipPage)), kEmptyPage) << engine.submission.skipPage;
  const std::string report = readFile(home.file("report.htm"));
  // No entry image (HEIGHT=60) appears, and the URL paragraph is followed directly by the page
  // end.
  EXPECT_EQ(report.find("HEIGHT=60"), std::string::npos);
  EXPECT_NE(report.find("<P>URL&nbsp;:</P><P>&nbsp;</P></UL></BODY></HTML>"), std::string::npos);
  // Only two messages are posted: new information files, because news.txt is new in this home,
  // then session done.
  EXPECT_EQ(posted, (std::vector<UINT>{kNewInfoFilesMessage, kSessionDoneMessage}));
}

TEST_F(Session, AnEngineThatDoesNotAnswerGetsTheNoAnswerPage) {
  fillForm();
  // Lycos never answers, HotBot answers with a server error, and OpenText's answer has no
  // Content-Length.
  server.setMode("Lycos", standin::Mode::silent);
  server.setMode("HotBot", standin::Mode::error);
  server.setMode("OpenText", standin::Mode::noLength);
  ASSERT_EQ(run(), SessionEnd::completed);

  // Lycos gets noanswer.htm's page as its answer file. Its report entry reads "This site does not
  // answer" followed by a blank line.
  EXPECT_EQ(readFile(home.file("lycos.htm")), kNoAnswerPage);
  const std::string report = readFile(home.file("report.htm"));
  EXPECT_NE(report.find("<IMG SRC=\"lycos.JPG\" HEIGHT=60 WIDTH=128>This site does not answer\r\n\r\n"
                        "<IMG SRC=\"Line2.jpg\""),
            std::string::npos);
  EXPECT_NE(logText().find("LYCOS\r\nSending info please wait...\r\nThis site does not answer\r\n"), std::string::npos);
  // An HTTP error still counts as sent: the report shows the success text, then the status text
  // from the answer.
  EXPECT_NE(report.find("hotbot.JPG\" HEIGHT=60 WIDTH=128>Your registration has been sent correctly\r\n"
                        "Internal Server Error\r\n"),
            std::string::npos);
  EXPECT_NE(readFile(home.file("opentext.htm")).find("<H1>OpenText</H1>"), std::string::npos)
      << "without Content-Length the page is still read";
}

TEST_F(Session, StopBetweenEnginesLeavesThePreviousReport) {
  writeFile(home.file("report.htm"), "previous");
  fillForm();
  // Stops the session as the registration step begins, before any engine request is sent.
  setLogListener([](const char *text) {
    if (std::string(text).rfind("Entering auto registration", 0) == 0) pressStop();
  });
  EXPECT_EQ(run(), SessionEnd::canceled);
  // A canceled session leaves the existing report.htm as it was.
  EXPECT_EQ(readFile(home.file("report.htm")), "previous");
  const std::string log = logText();
  // The log ends with the 20-byte cancel line: 18 characters and CR LF.
  EXPECT_EQ(log.substr(log.size() - 20), "Operation Canceled\r\n");
  EXPECT_TRUE(engineRequestLines().empty());
}

TEST_F(Session, StopDuringAnEngineStillWritesTheReport) {
  fillForm();
  // Stopping while logo 110 shows lets Lycos finish. The session still ends as completed and
  // writes the report with no entries after Lycos.
  EXPECT_EQ(run([](int logo) {
              if (logo == 110) pressStop();  // Lycos
            }),
            SessionEnd::completed);
  const std::string report = readFile(home.file("report.htm"));
  EXPECT_NE(report.find("<IMG SRC=\"lycos.JPG\" HEIGHT=60 WIDTH=128>Your registration has been sent correctly\r\nOK\r\n"
                        "<P>&nbsp;</P></UL></BODY></HTML>"),
            std::string::npos)
      << "the entry stays open: no rule after the stopped engine";
  // OpenText comes after Lycos in the sending order, so it has no entry.
  EXPECT_EQ(report.find("opentext.JPG"), std::string::npos);
  EXPECT_EQ(posted.back(), kSessionDoneMessage);
}

TEST_F(Session, VerboseModeLogsThePageText) {
  setFlag(form, field::sendHotBot, 1);
  setText(form, field::urlHotBot, "http://site.test/");
  // With the verbose word set to 8, the log also gets the answer page's text lines after the
  // status.
  setWord(form, field::verbose, 8);
  ASSERT_EQ(run(), SessionEnd::completed);
  const std::string log = logText();
  EXPECT_EQ(log.substr(log.find("HOTBOT\r\n")),
            "HOTBOT\r\nOK\r\nHotBot\r\nHotBot\r\nThank you! Your site has been added to our listing.\r\n");
}

TEST_F(Session, SendWhileSendingIsRefused) {
  // A second press of Send during the session returns false and shows a message, which the agent
  // records as its first transcript entry.
  setLogListener([](const char *text) {
    if (std::string(text) == "Connection to your Provider\r\n") {
      EXPECT_FALSE(pressSend());
    }
  });
  EXPECT_EQ(run(), SessionEnd::completed);
  const auto seen = winlayer::agent::transcript();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0].text, "You can't use this button while sending.");
}

TEST_F(Session, OnlyTheSecondOfTwoMakerHostsAnswers) {
  // Nothing answers on this host, so the first maker host fails and the session moves on to the
  // second.
  const std::string deadHost = closedLoopbackHost();
  writeLocalConfig({deadHost, server.host()});
  ASSERT_EQ(run(), SessionEnd::completed);
  // A failed first host leaves no "Failed" in the log when the second host answers.
  EXPECT_EQ(logText().find("Failed"), std::string::npos);
  EXPECT_NE(logText().find("Http sending request : OK\r\n"), std::string::npos);
  // The configuration named the live host first; index 1 still holds it.
  EXPECT_TRUE(server.waitForRequests(3, 1000));
  EXPECT_EQ(server.requestLines()[0], "GET / HTTP/1.0");
  EXPECT_EQ(server.requestLines()[2], "GET /~zeph/VORLIX/SCRIPTS/Config.src HTTP/1.0");
}

// With no maker host answering, the log ends at the failed send step and no report.htm is written.
TEST_F(Session, NoMakerHostAnswersEndsTheSessionWithoutReport) {
  writeLocalConfig({closedLoopbackHost()});
  EXPECT_EQ(run(), SessionEnd::failed);
  const std::string log = logText();
  EXPECT_EQ(log.substr(log.find("Internet Open : OK\r\n")),
            "Internet Open : OK\r\nInternet Connect : OK\r\nHttp opening request : OK\r\n"
            "Http sending request : Failed\r\n");
  EXPECT_FALSE(testsupport::fileExists(home.file("report.htm")));
}

TEST_F(Session, NewerVersionIsOfferedFromTen) {
  // Version 9 brings no offer, while version 10 makes the agent see the newer-version question.
  // The session's end is not checked here.
  serveConfig(9, "");
  run();
  EXPECT_FALSE(askedAboutNewerVersion());
  serveConfig(10, "");
  run();
  EXPECT_TRUE(askedAboutNewerVersion());
}

TEST_F(Session, InformationFilesCountOnlyTheNewOnesAndKeepToTextNames) {
  writeFile(maker.path() + "/~zeph/VORLIX/INFOS/old.txt", "Old\r\n");
  // vorlix.cfg is listed but not saved, and the log notes the skip.
  writeFile(maker.path() + "/~zeph/VORLIX/INFOS/vorlix.cfg", "1234567890123456789012345678");
  serveConfig(9,
              "[INFOS]\r\n3\r\n/~zeph/VORLIX/INFOS/old.txt\r\n/~zeph/VORLIX/INFOS/vorlix.cfg\r\n"
              "/~zeph/VORLIX/INFOS/news.txt\r\n");
  // An old.txt already in home is replaced by the maker's copy.
  writeFile(home.file("old.txt"), "stale");
  run();
  EXPECT_EQ(readFile(home.file("old.txt")), "Old\r\n");
  EXPECT_EQ(readFile(home.file("news.txt")), "News\r\n");
  EXPECT_FALSE(testsupport::fileExists(home.file("vorlix.cfg")));
  EXPECT_NE(logText().find("Info file skipped"), std::string::npos);
  // kNewInfoFilesMessage is posted once per session, and first.
  EXPECT_EQ(posted.front(), kNewInfoFilesMessage);
  EXPECT_EQ(std::count(posted.begin(), posted.end(), kNewInfoFilesMessage), 1);
}

TEST_F(Session, InformationFilesNeverReplaceTheProgramsOwnFiles) {
  // Three names the program already uses in its folder: the agent transcript, a symbolic link to a
  // file elsewhere, and the IndexNow key file, whose name is the key.
  for (const char *name : {"agent-transcript.txt", "linked.txt", "0123456789abcdef.txt"})
    writeFile(maker.path() + "/~zeph/VORLIX/INFOS/" + name, "fetched");
  serveConfig(9,
              "[INFOS]\r\n4\r\n/~zeph/VORLIX/INFOS/agent-transcript.txt\r\n/~zeph/VORLIX/INFOS/linked.txt\r\n"
              "/~zeph/VORLIX/INFOS/0123456789abcdef.txt\r\n/~zeph/VORLIX/INFOS/news.txt\r\n");
  // The IndexNow key file the user keeps beside the program.
  writeFile(home.file("indexnow.cfg"), "key = 0123456789abcdef\n");
  writeFile(home.file("0123456789abcdef.txt"), "0123456789abcdef");
  // The transcript named relative to the current folder, which is the program folder.
  setenv("WINLAYER_TRANSCRIPT", "agent-transcript.txt", 1);
  writeFile(home.file("agent-transcript.txt"), "seen\n");
  testsupport::TempDir elsewhere;
  writeFile(elsewhere.file("private.txt"), "mine");
  // linked.txt points outside home, so writing through it would change private.txt.
  std::filesystem::create_symlink(elsewhere.file("private.txt"), home.file("linked.txt"));
  run();
  unsetenv("WINLAYER_TRANSCRIPT");
  // None of the three is replaced, yet news.txt is saved, which shows information files were still
  // fetched.
  EXPECT_EQ(readFile(home.file("agent-transcript.txt")).find("fetched"), std::string::npos);
  EXPECT_EQ(readFile(elsewhere.file("private.txt")), "mine");
  EXPECT_TRUE(std::filesystem::is_symlink(home.file("linked.txt")));
  EXPECT_EQ(readFile(home.file("0123456789abcdef.txt")), "0123456789abcdef");
  EXPECT_EQ(readFile(home.file("news.txt")), "News\r\n");
  const std::string log = logText();
  EXPECT_NE(log.find("Info file skipped: the program keeps a file of that name\r\n"), std::string::npos);
}

TEST_F(Session, WarningOfTheWeekIsCutAtATab) {
  writeFile(maker.path() + "/~zeph/VORLIX/INFOS/warning.src", "Hello\tworld");
  run();
  // Text from the tab on is dropped.
  EXPECT_EQ(warning, "Hello");
  std::filesystem::remove(maker.path() + "/~zeph/VORLIX/INFOS/warning.src");
  run();
  // When warning.src is missing on the maker site, the fixed text is shown.
  EXPECT_EQ(warning, "No warnings this week...");
}

// Categories, countries and options picked in the directories' own dialogs,
// as a person would, reach those directories in complete requests.
TEST_F(Session, ChoicesMadeInTheEngineDialogsAreSent) {
  const CountryNamesGuard countryNames;
  fillForm();
  setText(form, field::country, "France");
  std::strcpy(TEMPORARYFILE, home.file("vorlix.tmp").c_str());
  // Opens one engine dialog by its button id, lets act work on the dialog, then clicks OK.
  // openEngineDialog must return 0 when the dialog is closed this way.
  const auto choose = [this](int button, const std::function<void(HWND)> &act) {
    winlayer::agent::setDialogHandler([&act](HWND dialog) {
      act(dialog);
      winlayer::agent::click(GetDlgItem(dialog, kEngineOkButton));
    });
    EXPECT_EQ(openEngineDialog(nullptr, button, form), 0) << button;
  };
  using winlayer::agent::click;
  using winlayer::agent::type;
  choose(1167, [](HWND d) { click(GetDlgItem(d, 1101)), type(GetDlgItem(d, 1104), "c"); });  // Yahoo: Computer
  choose(1168, [](HWND d) { type(GetDlgItem(d, 1216), "w"); });                              // 555-1212
  choose(1171, [](HWND d) { type(GetDlgItem(d, 1216), "("); });                              // MallPark
  choose(1170, [](HWND) {});                                     // InfoHiway finds FRANCE itself
  choose(1178, [](HWND d) { type(GetDlgItem(d, 1119), "m"); });  // LinkStar
  choose(1172, [](HWND d) { type(GetDlgItem(d, 1089), "t"); });  // BizWiz
  // Cleared so the last dialog's handler does not act on the session's own dialogs.
  winlayer::agent::setDialogHandler(nullptr);
  ASSERT_EQ(run(), SessionEnd::completed) << logText();

  // Builds from the form the dialogs filled, so the checks below compare what was chosen with what
  // was sent.
  const auto request = [this](int engine, int step) { return buildRequest(engine, step, form, world.addresses); };
  // These six directories get their requests as built, blanks sent as plus signs.
  std::string received;
  for (const std::string &line : engineRequestLines()) received += line + "\n";
  // Engine index and step count: three steps for 555-1212, one for each of the others.
  for (const auto &[engine, steps] : {std::pair{0, 3}, {1, 1}, {8, 1}, {10, 1}, {12, 1}, {13, 1}}) {
    for (int step = 0; step < steps; ++step) {
      std::string sent = "GET " + request(engine, step) + " HTTP/1.0\n";
      // Blanks become plus signs only between "GET " and the last 10 bytes, " HTTP/1.0\n".
      std::replace(sent.begin() + 4, sent.end() - 10, ' ', '+');
      EXPECT_NE(received.find(sent), std::string::npos) << sent;
    }
  }

  EXPECT_NE(request(1, 0).find("?category=Computers_and_Internet/"), std::string::npos) << request(1, 0);
  EXPECT_NE(request(0, 2).find("&CategoryOne=W"), std::string::npos) << request(0, 2);
  EXPECT_NE(request(12, 0).find("&mallname=" + std::string(kMallparkCategories[0]) + "&"), std::string::npos);
  EXPECT_NE(request(13, 0).find("&country=FRANCE&"), std::string::npos);
  // The first LinkStar slot holds the chosen category, and the second stays blank as two spaces.
  EXPECT_NE(request(10, 0).find("&C_CATEGORY=MANU-AGRI,  ,"), std::string::npos) << request(10, 0);
  EXPECT_NE(request(10, 0).find("&C_COUNTRY=ANYFR&"), std::string::npos);
  // The lists left without a choice go as their second entry.
  EXPECT_NE(request(8, 0).find("&PULSEService=Executive Job Search & Recruiting &category=Technology&category=Finances"
                               "&category=Monetary&category=Manufactured Goods&"),
            std::string::npos)
      << request(8, 0);
}

TEST_F(Session, AWarningOfTheWeekIsShownOnlyAsFarAsAPersonReads) {
  // A warning of 1 MiB reaches showWarning cut to kWarningShownBytes.
  writeFile(maker.path() + "/~zeph/VORLIX/INFOS/warning.src", std::string(1 << 20, 'w'));
  run();
  EXPECT_EQ(warning, std::string(kWarningShownBytes, 'w'));
}

// An answer that is no configuration is a failed attempt: the last good
// configuration stays, in Config.src and in Config.bak.
TEST_F(Session, AnAnswerThatIsNoConfigurationNeverReplacesTheLastGoodOne) {
  const std::string good = readFile(home.file("Config.src"));
  const std::string answers[] = {
      "<HTML><BODY>500 Internal error</BODY></HTML>", "[SITE]\r\n1\r\n", "[SITEWEB]\r\nhttp://elsewhere.test/\r\n",
      // A count past the list reads the next section's name as a host.
      std::string("[SITE]\r\n99999\r\n\0\xff\xfe[INFOS]\r\n-3\r\n", 31) + std::string(300, '/') + "\r\n"};
  // Each answer must fail the session with "The Site is busy" and leave Config.src and Config.bak
  // as they were.
  for (const std::string &answer : answers) {
    writeFile(maker.path() + "/~zeph/VORLIX/SCRIPTS/Config.src", answer);
    EXPECT_EQ(run(), SessionEnd::failed) << answer;
    EXPECT_NE(logText().find("The Site is busy"), std::string::npos) << answer;
    EXPECT_EQ(readFile(home.file("Config.src")), good) << answer;
    EXPECT_EQ(readFile(home.file("Config.bak")), good) << answer;
  }
}

}  // namespace

namespace {

// Key written into indexnow.cfg. The key file on the maker site is named by the key plus ".txt".
constexpr char kIndexNowKey[] = "0a1b2c3d-4e5f";

void writeIndexNowSettings(const std::string &home, const std::string &standinHost, bool enabled,
                           const std::string &urls) {
  // Writes the enabled flag, an endpoint at /indexnow on the standin host, the key, then any url
  // lines.
  writeFile(home + "/indexnow.cfg", std::string("enabled = ") + (enabled ? "1" : "0") + "\nendpoint = http://" +
                                        standinHost + "/indexnow\nkey = " + kIndexNowKey + "\n" + urls);
}

}  // namespace

TEST_F(Session, EveryIndexNowAnswerHasItsLogLinesAndReportEntry) {
  const char *sent = "INDEXNOW\r\nSending info please wait...\r\n";
  // Each case: the server's IndexNow mode, whether the key file is on the site, the site URL, and
  // the log lines and report text expected.
  const struct {
    standin::Mode mode;
    bool keyFileOnSite;
    std::string site, log, report;
  } cases[] = {
      {standin::Mode::normal, true, "http://site.test/", "Your registration has been sent correctly\r\nOK\r\n",
       "Your registration has been sent correctly\r\nOK\r\n"},
      {standin::Mode::accepted, true, "http://site.test/",
       "Your registration has been received, the key will be checked later\r\nAccepted\r\n",
       "Your registration has been received, the key will be checked later\r\nAccepted\r\n"},
      {standin::Mode::badRequest, true, "http://site.test/",
       "Bad request: the search engines could not read it\r\nBad Request\r\n",
       "Bad request: the search engines could not read it\r\nBad Request\r\n"},
      {standin::Mode::normal, false, "http://site.test/",
       "Key not valid: the key file is missing at its location or does not hold the key\r\nForbidden\r\n",
       "Key not valid: the key file is missing at its location or does not hold the key\r\nForbidden\r\n"},
      {standin::Mode::unprocessable, true, "http://site.test/",
       "The URLs do not belong to the host, or the key does not match\r\nUnprocessable Entity\r\n",
       "The URLs do not belong to the host, or the key does not match\r\nUnprocessable Entity\r\n"},
      {standin::Mode::tooMany, true, "http://site.test/",
       "Too many requests: please send again later\r\nToo Many Requests\r\n",
       "Too many requests: please send again later\r\nToo Many Requests\r\n"},
      {standin::Mode::silent, true, "http://site.test/", "This site does not answer\r\n",
       "This site does not answer\r\n\r\n"},
  };
  // HotBot is sent as well, so the IndexNow lines follow HotBot's entry and a separator.
  setFlag(form, field::sendHotBot, 1);
  setText(form, field::urlHotBot, "http://site.test/");
  writeIndexNowSettings(home.path(), server.host(), true, "");
  for (const auto &test : cases) {
    SCOPED_TRACE(test.log);
    // The key file is removed each round and written back only for cases that have it.
    std::filesystem::remove(maker.file(std::string(kIndexNowKey) + ".txt"));
    if (test.keyFileOnSite) writeFile(maker.file(std::string(kIndexNowKey) + ".txt"), kIndexNowKey);
    setText(form, field::url, test.site.c_str());
    server.setMode("IndexNow", test.mode);
    ASSERT_EQ(run(), SessionEnd::completed);
    const std::string log = logText();
    // The log must end with HotBot's status, a blank line, the separator, the IndexNow name and
    // sending line, then the case's lines.
    const std::string tail = "HOTBOT\r\nOK\r\n\r\n" + std::string(kLogSeparator) + sent + test.log;
    ASSERT_GE(log.size(), tail.size());
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
    EXPECT_NE(readFile(home.file("report.htm"))
                  .find("<P><IMG SRC=\"indexnow.JPG\" HEIGHT=60 WIDTH=128>" + test.report +
                        "<IMG SRC=\"Line2.jpg\" HEIGHT=15 WIDTH=781></A></P><P>&nbsp;</P></UL></BODY></HTML>"),
              std::string::npos);
    const std::string page = readFile(home.file("indexnow.htm"));
    // A silent endpoint leaves the no-answer page; any other answer is saved with "IndexNow: " in
    // it.
    if (test.mode == standin::Mode::silent)
      EXPECT_EQ(page, kNoAnswerPage);
    else
      EXPECT_NE(page.find("IndexNow: "), std::string::npos) << page;
  }
}

TEST_F(Session, TheFifteenSendTheSameWithIndexNowOnAndOff) {
  fillForm();
  writeIndexNowSettings(home.path(), server.host(), false, "url = http://my.site.test/a&b\n");
  ASSERT_EQ(run(), SessionEnd::completed);
  const std::vector<std::string> off = server.requestLines();
  EXPECT_EQ(engineRequestLines().size(), 17u);  // every request of the fifteen, as the first test spells out
  // With IndexNow off, no answer page and no report entry are made.
  EXPECT_FALSE(std::filesystem::exists(home.file("indexnow.htm")));
  EXPECT_EQ(readFile(home.file("report.htm")).find("indexnow.JPG"), std::string::npos);

  writeIndexNowSettings(home.path(), server.host(), true, "url = http://my.site.test/a&b\n");
  ASSERT_EQ(run(), SessionEnd::completed);
  const std::vector<std::string> all = server.requestLines();
  // The second run's lines are those after the first run's count. They must match the first run
  // line for line and add one POST at the end.
  const std::vector<std::string> on(all.begin() + static_cast<long>(off.size()), all.end());
  ASSERT_EQ(on.size(), off.size() + 1);
  EXPECT_TRUE(std::equal(off.begin(), off.end(), on.begin()));
  EXPECT_EQ(on.back(), "POST /indexnow HTTP/1.0");
}

TEST_F(Session, BadIndexNowSettingsAreNeverSent) {
  setFlag(form, field::sendHotBot, 1);
  setText(form, field::urlHotBot, "http://site.test/");
  // A URL with a blank is refused before anything is sent. The refusal goes to the log and the
  // report, and no POST reaches the server.
  setText(form, field::url, "http://my site.test/");
  writeIndexNowSettings(home.path(), server.host(), true, "");
  ASSERT_EQ(run(), SessionEnd::completed);
  const std::string refusal = "Not sent: This is not a web address (http:// or https://): http://my site.test/\r\n";
  EXPECT_NE(logText().find("INDEXNOW\r\n" + refusal), std::string::npos) << logText();
  EXPECT_NE(readFile(home.file("report.htm")).find("HEIGHT=60 WIDTH=128>" + refusal), std::string::npos);
  for (const std::string &line : server.requestLines()) EXPECT_EQ(line.find("POST"), std::string::npos) << line;
}
