// The program's command line: quoted words keep their blanks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line.h"

using namespace vorlix;

namespace {

// As the cases show, projectArgument gives the single word unquoted when the line holds exactly
// one word, and otherwise the whole line unchanged; e.g. a blank in an unquoted path makes two
// words but keeps the full line as project.
TEST(CommandLine, QuotedWordsKeepTheirBlanks) {
  struct Case {
    const char *line;
    std::vector<std::string> words;
    std::string project;
  } cases[] = {
      {"site.vlx", {"site.vlx"}, "site.vlx"},
      {"\"/home/ann/my sites/site.vlx\"", {"/home/ann/my sites/site.vlx"}, "/home/ann/my sites/site.vlx"},
      {"--send  \"/a b/c.vlx\"", {"--send", "/a b/c.vlx"}, "--send  \"/a b/c.vlx\""},
      {"/a b/c.vlx", {"/a", "b/c.vlx"}, "/a b/c.vlx"},
      {"\"\"", {""}, ""},
      {"", {}, ""},
  };
  for (const Case &test : cases) {
    EXPECT_EQ(commandWords(test.line), test.words) << test.line;
    EXPECT_EQ(projectArgument(test.line), test.project) << test.line;
  }
}

// Options may come before or after the project and may be quoted whole; --download-newer takes an
// optional =path, and the extension is compared without case. A second project, a non-.vlx file or
// a first word other than --send rejects the line.
TEST(CommandLine, SendCommandTakesItsOptionsAndOneProject) {
  struct Case {
    const char *line;
    bool valid;
    std::string project, newerPath;
    bool downloadNewer;
  } cases[] = {
      {"--send \"/my sites/site.vlx\"", true, "/my sites/site.vlx", "", false},
      {"--send --download-newer site.vlx", true, "site.vlx", "", true},
      {"--send \"--download-newer=/new dir/new.exe\" --viewer site.VLX", true, "site.VLX", "/new dir/new.exe", true},
      {"--send site.vlx other.vlx", false, "", "", false},
      {"--send site.txt", false, "", "", false},
      {"--sending site.vlx", false, "", "", false},
  };
  for (const Case &test : cases) {
    SendCommand command;
    ASSERT_EQ(parseSendCommand(test.line, command), test.valid) << test.line;
    // Invalid lines are checked only for the false result; the command's fields are not compared.
    if (!test.valid) continue;
    EXPECT_EQ(command.project, test.project) << test.line;
    EXPECT_EQ(command.newerPath, test.newerPath) << test.line;
    EXPECT_EQ(command.downloadNewer, test.downloadNewer) << test.line;
  }
}

}  // namespace
