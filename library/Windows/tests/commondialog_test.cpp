#include <testsupport/files.h>
#include <vrx32.h>
#include <winlayer/agent.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using winlayer::agent::CommonDialogAnswer;

void answer(const CommonDialogAnswer &reply) { winlayer::agent::queueCommonDialogAnswer(reply); }

CommonDialogAnswer chosenPath(const std::string &path) {
  CommonDialogAnswer reply;
  reply.ok = true;
  reply.path = path;
  return reply;
}

// What the person saw in the last common dialog: its filter pairs and the offered name.
std::string lastShown(const char *kind) {
  std::string shown;
  for (const auto &entry : winlayer::agent::transcript())
    if (entry.kind == kind) shown = entry.text;
  return shown;
}

size_t count(const std::string &text, const std::string &part) {
  size_t found = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

class CommonDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    winlayer::agent::reset();
    winlayer::agent::clearCommonDialogAnswers();
  }
  testsupport::TempDir dir;
};

}  // namespace

TEST_F(CommonDialogs, OpenConvertsTheFilterAndAddsTheDefaultExtension) {
  const std::string filter = "Vorlix Files (*.vlx) |*.vlx| All (*.*) |*.*|";
  answer(chosenPath(dir.file("site")));
  const char *chosen = VRXLoadFileDialog(nullptr, 0, filter.c_str(), "vlx");
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(std::string(chosen), dir.file("site.vlx"));
  // The dialog lists the strings it received, each followed by '|', then the offered name.
  const std::string shown = lastShown("OpenFile");
  EXPECT_EQ(shown.substr(0, filter.size() + 1), filter + " ");
  EXPECT_EQ(count(shown.substr(0, filter.size()), "|"), 4u);  // two entries of text and pattern

  // A cancelled dialog returns NULL; the previous path is offered again and
  // a NULL filter keeps the last one.
  EXPECT_EQ(VRXLoadFileDialog(nullptr, 0, nullptr, nullptr), nullptr);
  EXPECT_EQ(lastShown("OpenFile"), "Vorlix Files (*.vlx) |*.vlx| All (*.*) |*.*| " + dir.file("site.vlx"));
}

TEST_F(CommonDialogs, SaveOffersTheNameAndAsksBeforeReplacingAFile) {
  const std::string existing = dir.file("setup.exe");
  testsupport::writeFile(existing, "MZ");
  std::string question;
  winlayer::agent::setMessageBoxHandler([&](const winlayer::agent::MessageBoxRequest &box) {
    question = box.text;
    return IDYES;
  });
  answer(chosenPath(existing));
  char name[] = "setup.exe";
  const char *chosen = VRXSaveFileDialog(nullptr, 0, "EXE Files |*.exe|", name);
  winlayer::agent::setMessageBoxHandler({});
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(std::string(chosen), existing);
  EXPECT_EQ(lastShown("SaveFile"), "EXE Files |*.exe| setup.exe");
  EXPECT_NE(question.find("already exists"), std::string::npos);

  EXPECT_EQ(VRXSaveFileDialog(nullptr, 0, nullptr, name), nullptr);
}

TEST_F(CommonDialogs, ColourComesBackAsRedGreenBlueBytes) {
  CommonDialogAnswer reply;
  reply.ok = true;
  reply.color = RGB(0x12, 0x34, 0x56);
  answer(reply);
  const BYTE *colour = VRXColorDialog(0);
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour[0], 0x12);
  EXPECT_EQ(colour[1], 0x34);
  EXPECT_EQ(colour[2], 0x56);
  EXPECT_EQ(VRXColorDialog(0), nullptr);
}

TEST_F(CommonDialogs, PrintWritesOnePageOrNothingOnCancel) {
  EXPECT_EQ(VRXPrintDialog("Report", "Hello printer"), -1);

  const std::string pdf = dir.file("printed.pdf");
  answer(chosenPath(pdf));
  EXPECT_EQ(VRXPrintDialog("Report", "Hello printer"), 0);
  const std::string bytes = testsupport::readFile(pdf);
  EXPECT_EQ(bytes.compare(0, 5, "%PDF-"), 0);
  EXPECT_EQ(count(bytes, "/Type /Page") - count(bytes, "/Type /Pages"), 1u);
}

TEST_F(CommonDialogs, FontChoiceSucceedsAndCancelFailsQuietly) {
  CommonDialogAnswer reply;
  reply.ok = true;
  reply.face = "Arial";
  reply.pointSize = 10;
  answer(reply);
  EXPECT_EQ(VRXFontDialog(CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT), 0);
  EXPECT_EQ(lastShown("ChooseFont").find("system"), 0u);  // the prepared logical font was offered

  int reports = 0;
  winlayer::agent::setMessageBoxHandler([&](const winlayer::agent::MessageBoxRequest &) {
    ++reports;
    return IDOK;
  });
  EXPECT_EQ(VRXFontDialog(CF_SCREENFONTS), -1);  // nothing queued: the person cancels
  winlayer::agent::setMessageBoxHandler({});
  EXPECT_EQ(reports, 0);
}

// Not in the fixture: the death test's own process runs the test from its
// start and ends inside the statement, so a folder the fixture made there
// would stay behind.
TEST(CommonDialogsBroken, AFontDialogThatCannotRunIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        winlayer::agent::reset();
        winlayer::agent::setMessageBoxHandler([](const winlayer::agent::MessageBoxRequest &box) {
          std::fprintf(stderr, "[%s] %s\n", box.caption.c_str(), box.text.c_str());
          return IDOK;
        });
        VRXFontDialog(0);  // neither screen nor printer fonts: the dialog cannot run
      },
      ::testing::ExitedWithCode(0), "\\[I must close the application\\] Fatal Error");
}
