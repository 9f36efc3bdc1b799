// The common dialogs answered by the agent: what they hand back, the
// questions they ask a person, cancel and their extended errors.
#include <commdlg.h>
#include <gtest/gtest.h>
#include <testsupport/files.h>
#include <winlayer/agent.h>

#include <cstring>
#include <string>

namespace {

using winlayer::agent::CommonDialogAnswer;

class CommonDialogs : public ::testing::Test {
 protected:
  // Clearing both before and after each test keeps queued answers and transcript entries of one
  // test from reaching the next.
  void SetUp() override { forget(); }
  void TearDown() override { forget(); }
  static void forget() {
    winlayer::agent::reset();
    winlayer::agent::clearCommonDialogAnswers();
  }
  // Queues one accepted answer; dialogs take queued answers in order, and a dialog that finds none
  // is cancelled, which the cancel cases below rely on.
  static void answer(const std::string &path, int filterIndex = 0) {
    CommonDialogAnswer chosen;
    chosen.ok = true;
    chosen.path = path;
    chosen.filterIndex = filterIndex;
    winlayer::agent::queueCommonDialogAnswer(chosen);
  }
  // Joins kind and answer of each entry, e.g. "OpenFile:/x;MessageBox:OK;", so the order of
  // dialogs and message boxes is checked in one comparison.
  static std::string transcriptKinds() {
    std::string kinds;
    for (const auto &entry : winlayer::agent::transcript()) kinds += entry.kind + ":" + entry.answer + ";";
    return kinds;
  }
};

// The buffers are members so the request's pointers stay valid for as long as the request itself.
struct FileRequest {
  char filter[64];
  char file[128];
  char title[16];
  OPENFILENAMEA request;
  explicit FileRequest(DWORD flags, const char *defaultExtension = nullptr) : filter(), file(), title(), request() {
    // The 34 bytes copy the four texts with their terminators plus the literal's own final NUL,
    // giving the double NUL that ends a filter list.
    std::memcpy(filter, "Text (*.txt)\0*.txt\0All (*.*)\0*.*\0", 34);
    request.lStructSize = sizeof request;
    request.lpstrFilter = filter;
    request.nFilterIndex = 1;
    request.lpstrFile = file;
    request.nMaxFile = sizeof file;
    request.lpstrFileTitle = title;
    request.nMaxFileTitle = sizeof title;
    request.lpstrDefExt = defaultExtension;
    request.Flags = flags;
  }
};

TEST_F(CommonDialogs, OpenHandsBackPathNameOffsetsAndFilter) {
  struct Case {
    const char *typed;
    const char *defaultExtension;
    int filterIndex;
    const char *path;
    const char *title;  // cut to the 16 bytes offered
    WORD extension;
    DWORD filter;
  } cases[] = {
      {"/data/site/notes", "txt", 0, "/data/site/notes.txt", "notes.txt", 17, 1},
      {"/data/site/notes.log", "txt", 2, "/data/site/notes.log", "notes.log", 17, 2},
      {"/data/v1.2/readme", nullptr, 3, "/data/v1.2/readme", "readme", 17, 1},
      {"/data/a-rather-long-name.vlx", "vlx", 0, "/data/a-rather-long-name.vlx", "a-rather-long-n", 25, 1},
  };
  // Traced: "/data/site/notes." is 17 characters, so the extension starts at 17;
  // "/data/v1.2/readme" has no extension and gets 17, its full length, because the dot in the
  // folder name does not count; filter index 0, or 3 beyond the two filters, leaves the request's
  // 1.
  for (const Case &c : cases) {
    FileRequest file(0, c.defaultExtension);
    answer(c.typed, c.filterIndex);
    ASSERT_TRUE(GetOpenFileNameA(&file.request)) << c.typed;
    EXPECT_STREQ(file.file, c.path);
    EXPECT_STREQ(file.title, c.title);
    // The offset is the index just past the last slash, 11 for "/data/site/".
    EXPECT_EQ(file.request.nFileOffset, std::strrchr(c.path, '/') + 1 - c.path);
    EXPECT_EQ(file.request.nFileExtension, c.extension) << c.typed;
    EXPECT_EQ(file.request.nFilterIndex, c.filter) << c.typed;
    EXPECT_EQ(CommDlgExtendedError(), 0u);
  }
  const auto transcript = winlayer::agent::transcript();
  ASSERT_EQ(transcript.size(), 4u);
  EXPECT_EQ(transcript[0].kind, "OpenFile");
  EXPECT_EQ(transcript[0].caption, "Open");
  // The transcript shows the filter list with '|' where each NUL stood.
  EXPECT_EQ(transcript[0].text, "Text (*.txt)|*.txt|All (*.*)|*.*| ");
  EXPECT_EQ(transcript[0].answer, "/data/site/notes.txt");
}

TEST_F(CommonDialogs, OpenInsistsOnAnExistingFileWhenAsked) {
  testsupport::TempDir folder;
  testsupport::writeFile(folder.file("there.vlx"), "x");
  FileRequest file(OFN_FILEMUSTEXIST);
  // The missing file is answered first; with OFN_FILEMUSTEXIST it brings up a message box answered
  // OK, then the dialog asks again and takes the second answer.
  answer(folder.file("missing.vlx"));
  answer(folder.file("there.vlx"));
  ASSERT_TRUE(GetOpenFileNameA(&file.request));
  EXPECT_EQ(file.file, folder.file("there.vlx"));
  EXPECT_EQ(transcriptKinds(),
            "OpenFile:" + folder.file("missing.vlx") + ";MessageBox:OK;OpenFile:" + folder.file("there.vlx") + ";");
}

TEST_F(CommonDialogs, SaveAsksBeforeReplacingAnExistingFile) {
  testsupport::TempDir folder;
  const std::string existing = folder.file("site.vlx");
  testsupport::writeFile(existing, "keep");
  // Unscripted, the question's default is No: the dialog stays and the person then cancels.
  FileRequest refused(OFN_OVERWRITEPROMPT);
  answer(existing);
  // The refusal ends in a cancel, so the call fails without an extended error.
  EXPECT_FALSE(GetSaveFileNameA(&refused.request));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(transcriptKinds(), "SaveFile:" + existing + ";MessageBox:No;SaveFile:Cancel;");
  EXPECT_EQ(winlayer::agent::transcript()[1].text, existing + " already exists.\nDo you want to replace it?");

  FileRequest replaced(OFN_OVERWRITEPROMPT);
  answer(existing);
  winlayer::agent::queueMessageBoxAnswer(IDYES);
  ASSERT_TRUE(GetSaveFileNameA(&replaced.request));
  EXPECT_EQ(replaced.file, existing);

  FileRequest fresh(OFN_OVERWRITEPROMPT);
  // Emptying the transcript leaves only the third call's entries to compare; its answer is queued
  // afterwards.
  winlayer::agent::reset();
  answer(folder.file("new.vlx"));
  ASSERT_TRUE(GetSaveFileNameA(&fresh.request));
  EXPECT_EQ(transcriptKinds(), "SaveFile:" + folder.file("new.vlx") + ";");
  EXPECT_EQ(winlayer::agent::transcript()[0].caption, "Save As");
}

TEST_F(CommonDialogs, FileDialogFailuresAreNotSuccess) {
  FileRequest small(0);
  small.request.nMaxFile = 8;
  // The path has 23 characters, 24 with its NUL; the size needed is written as a WORD into the
  // first two bytes of lpstrFile.
  answer("/data/longer-than-eight");
  EXPECT_FALSE(GetOpenFileNameA(&small.request));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  WORD needed = 0;
  std::memcpy(&needed, small.file, sizeof needed);
  EXPECT_EQ(needed, 24);

  FileRequest unsized(0);
  // A zero lStructSize is refused before any answer is taken.
  unsized.request.lStructSize = 0;
  EXPECT_FALSE(GetOpenFileNameA(&unsized.request));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
  EXPECT_FALSE(GetSaveFileNameA(nullptr));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));

  // A cancel after a failure clears the extended error.
  FileRequest cancelled(0);
  EXPECT_FALSE(GetOpenFileNameA(&cancelled.request));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(CommonDialogs, ColourReturnsTheChoiceAndKeepsItOnCancel) {
  COLORREF custom[16] = {};
  CHOOSECOLORA request{};
  request.lStructSize = sizeof request;
  request.rgbResult = RGB(1, 2, 3);
  request.lpCustColors = custom;
  request.Flags = CC_RGBINIT | CC_FULLOPEN;
  CommonDialogAnswer chosen;
  chosen.ok = true;
  chosen.color = RGB(200, 100, 50);
  winlayer::agent::queueCommonDialogAnswer(chosen);
  ASSERT_TRUE(ChooseColorA(&request));
  EXPECT_EQ(request.rgbResult, RGB(200, 100, 50));
  // No answer is queued, so this call is cancelled and rgbResult keeps the earlier choice.
  EXPECT_FALSE(ChooseColorA(&request));
  EXPECT_EQ(request.rgbResult, RGB(200, 100, 50));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  const auto transcript = winlayer::agent::transcript();
  ASSERT_EQ(transcript.size(), 2u);
  // The text comes from the initial colour given with CC_RGBINIT and from CC_FULLOPEN.
  EXPECT_EQ(transcript[0].text, "RGB(1,2,3) full");
  EXPECT_EQ(transcript[0].answer, "RGB(200,100,50)");
  EXPECT_EQ(transcript[1].answer, "Cancel");

  request.lpCustColors = nullptr;
  // Without the custom colour array the request is refused as an initialization error.
  EXPECT_FALSE(ChooseColorA(&request));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
}

TEST_F(CommonDialogs, FontKeepsWithinTheSizeLimitsAndFillsTheLogicalFont) {
  LOGFONTA font{};
  font.lfHeight = 12;
  std::strcpy(font.lfFaceName, "system");
  CHOOSEFONTA request{};
  request.lStructSize = sizeof request;
  request.lpLogFont = &font;
  request.Flags = CF_SCREENFONTS | CF_LIMITSIZE | CF_INITTOLOGFONTSTRUCT;
  request.nSizeMin = 6;
  request.nSizeMax = 50;
  CommonDialogAnswer tooLarge;
  tooLarge.ok = true;
  tooLarge.face = "DejaVu Sans";
  tooLarge.pointSize = 72;
  // The copy keeps the face; only size and weight change.
  CommonDialogAnswer chosen = tooLarge;
  chosen.pointSize = 24;
  chosen.bold = true;
  // 72 points is above nSizeMax 50, so the dialog shows a size message and asks again, taking the
  // second answer.
  winlayer::agent::queueCommonDialogAnswer(tooLarge);
  winlayer::agent::queueCommonDialogAnswer(chosen);
  ASSERT_TRUE(ChooseFontA(&request));
  EXPECT_STREQ(font.lfFaceName, "DejaVu Sans");
  EXPECT_EQ(font.lfWeight, FW_BOLD);
  EXPECT_EQ(font.lfItalic, 0);
  HDC screen = GetDC(nullptr);
  // At 96 pixels per inch: -(24 * 96 + 36) / 72 = -2340 / 72 = -32, a negative height meaning
  // character height.
  EXPECT_EQ(font.lfHeight, -(24 * GetDeviceCaps(screen, LOGPIXELSY) + 36) / 72);
  ReleaseDC(nullptr, screen);
  // iPointSize is in tenths of a point: 24 points give 240.
  EXPECT_EQ(request.iPointSize, 240);
  EXPECT_EQ(request.nFontType, SCREEN_FONTTYPE | BOLD_FONTTYPE);
  const auto transcript = winlayer::agent::transcript();
  ASSERT_EQ(transcript.size(), 3u);
  EXPECT_EQ(transcript[1].text, "Size must be between 6 and 50 points.");
  EXPECT_EQ(transcript[2].answer, "DejaVu Sans 24 bold");

  // Both answers were used, so this call is cancelled.
  EXPECT_FALSE(ChooseFontA(&request));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  request.nSizeMax = 5;
  // The limits are checked: 5 below the minimum 6 gives CFERR_MAXLESSTHANMIN.
  EXPECT_FALSE(ChooseFontA(&request));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CFERR_MAXLESSTHANMIN));
}

TEST_F(CommonDialogs, PrintReturnsAPrinterWhoseDocumentBecomesAPdf) {
  testsupport::TempDir folder;
  PRINTDLGA request{};
  request.lStructSize = sizeof request;
  request.Flags = PD_RETURNDC;
  request.nMinPage = 1;
  request.nMaxPage = 1000;
  request.nCopies = 1;
  CommonDialogAnswer chosen;
  chosen.ok = true;
  chosen.path = folder.file("printed.pdf");
  winlayer::agent::queueCommonDialogAnswer(chosen);
  ASSERT_TRUE(PrintDlgA(&request));
  ASSERT_NE(request.hDC, nullptr);
  DOCINFOA document{};
  document.cbSize = sizeof document;
  document.lpszDocName = "Report";
  // The DC takes ordinary GDI document calls; after EndDoc the chosen file starts with "%PDF-".
  ASSERT_GT(StartDocA(request.hDC, &document), 0);
  ASSERT_GT(StartPage(request.hDC), 0);
  EXPECT_TRUE(TextOutA(request.hDC, 0, 0, "hello", 5));
  ASSERT_GT(EndPage(request.hDC), 0);
  ASSERT_GT(EndDoc(request.hDC), 0);
  EXPECT_TRUE(DeleteDC(request.hDC));
  EXPECT_EQ(testsupport::readFile(chosen.path).substr(0, 5), "%PDF-");
  EXPECT_EQ(winlayer::agent::transcript().at(0).text, "pages 1-1000, copies 1");

  request.hDC = nullptr;
  // The cancel leaves hDC as it was, here null.
  EXPECT_FALSE(PrintDlgA(&request));
  EXPECT_EQ(request.hDC, nullptr);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(winlayer::agent::transcript().at(1).answer, "Cancel");
}

}  // namespace
