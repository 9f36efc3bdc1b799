/*
 * Checks the HTML session report and the session log. A report built from a form and a fixed time
 * must match the expected page byte for byte, both as reportContent returns it and as saved to
 * report.htm in the folder VORLIX_HOME names. The log joins texts with nothing between them. The
 * transcript wraps each text in FONT tags. A text that no longer fits whole is left out.
 */
#include <testsupport/files.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "report.h"
#include "session_log.h"
#include "site_form.h"

using namespace vorlix;

namespace {

// Fixed page head that startReport writes first. The expected report is this head, then the date,
// client and URL paragraphs, then each entry and the closing tags.
const char kHead[] =
    "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 3.2//EN\"><HTML><HEAD>   <TITLE>VORLIX! report page</TITLE>   "
    "<META NAME=\"Author\" CONTENT=\"Zeph Arden\"><META NAME=\"GENERATOR\" CONTENT=\"VORLIX\"></HEAD>"
    "<BODY TEXT=\"#FFFF00\" BGCOLOR=\"#000000\" LINK=\"#FFFFFF\" VLINK=\"#000000\" ALINK=\"#000000\">"
    "<CENTER><P><IMG SRC=\"vorlix.JPG\" HEIGHT=149 WIDTH=317></P></CENTER><CENTER><P>SESSION&nbsp;REPORT</P>"
    "</CENTER><UL><P><IMG SRC=\"Line.jpg\" HEIGHT=15 WIDTH=781></A></P>";

TEST(Report, HeadEntriesAndEndAreSavedAsReportHtm) {
  testsupport::TempDir home;
  // The report is saved to the folder VORLIX_HOME names, so the test points it at a fresh
  // temporary directory and unsets it at the end.
  setenv("VORLIX_HOME", home.path().c_str(), 1);
  SiteForm form;
  resetToNewForm(form);
  setText(form, field::company, "Acme & Co");
  setText(form, field::url, "http://acme.test/");
  // Only these six fields feed the report. 1997-03-07 14:05:09 is written as 03/07/97 and
  // 14:05:09, two digits each.
  SYSTEMTIME now{};
  now.wYear = 1997;
  now.wMonth = 3;
  now.wDay = 7;
  now.wHour = 14;
  now.wMinute = 5;
  now.wSecond = 9;

  startReport(form, now);
  reportEntryHead("lycos.JPG");
  reportText("This site does not answer\r\n");
  reportText("\r\n");
  reportEntryTail();
  endReport();

  const std::string expected = std::string(kHead) +
                               "<P>DATE/TIME :03/07/97   -   14:05:09</P><P>CLIENT&nbsp;:Acme & Co</P>"
                               "<P>URL&nbsp;:http://acme.test/</P>"
                               "<P><IMG SRC=\"lycos.JPG\" HEIGHT=60 WIDTH=128>This site does not answer\r\n\r\n"
                               "<IMG SRC=\"Line2.jpg\" HEIGHT=15 WIDTH=781></A></P>"
                               "<P>&nbsp;</P></UL></BODY></HTML>";
  EXPECT_EQ(reportContent(), expected);
  EXPECT_EQ(testsupport::readFile(home.file("report.htm")), expected);
  unsetenv("VORLIX_HOME");
}

TEST(SessionLog, TextsRunOnAndTheTranscriptWrapsEachOne) {
  // clearLog empties the log but not the transcript, so only what this test adds is compared.
  clearLog();
  const size_t transcriptBefore = transcriptText().size();
  appendLog("This site does not answer");
  appendLog("OK\r\n");
  EXPECT_EQ(logText(), "This site does not answerOK\r\n");
  EXPECT_EQ(transcriptText().substr(transcriptBefore),
            "<FONT SIZE=-1>This site does not answer<FONT><FONT SIZE=-1>OK\r\n<FONT>");
}

TEST(SessionLog, AFullLogTakesNothingMore) {
  clearLog();
  // Two blocks of 99999 bytes bring the log to 199998 bytes. A two-byte text is then refused
  // whole, while a one-byte text still goes in.
  const std::string block(99999, 'x');
  appendLog(block.c_str());
  appendLog(block.c_str());
  EXPECT_EQ(logText().size(), 199998u);
  appendLog("ab");
  EXPECT_EQ(logText().size(), 199998u) << "a text that does not fit whole is left out";
  appendLog("a");
  EXPECT_EQ(logText().size(), 199999u);
  clearLog();
  EXPECT_EQ(logText(), "");
}

}  // namespace
