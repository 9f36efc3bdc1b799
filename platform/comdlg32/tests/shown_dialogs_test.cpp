// The common dialogs on screen: while the agent answers, a dialog with the
// caller's caption shows what the person typed, and it closes with the answer.
#include <commdlg.h>
#include <gtest/gtest.h>
#include <testsupport/files.h>
#include <winlayer/agent.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Walks the children in GetWindow's GW_CHILD then GW_HWNDNEXT order and reads each one's text
// through the agent.
std::vector<std::string> childTexts(HWND window) {
  std::vector<std::string> texts;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    texts.push_back(winlayer::agent::text(child));
  return texts;
}

struct SaveRequest {
  // The literal fills 20 bytes and the rest of the array is zero, so the list ends with a double
  // NUL.
  char filter[24] = "Forms (*.vlx)\0*.vlx\0";
  char file[128] = {};
  OPENFILENAMEA request{};
  SaveRequest() {
    request.lStructSize = sizeof request;
    request.lpstrFilter = filter;
    request.nFilterIndex = 1;
    request.lpstrFile = file;
    request.nMaxFile = sizeof file;
    // OFN_OVERWRITEPROMPT makes an existing file bring up a message box, during which the dialog
    // can be looked at.
    request.Flags = OFN_OVERWRITEPROMPT;
  }
};

TEST(ShownDialogs, OnScreenWithTheAnswerWhileThePersonIsAsked) {
  winlayer::agent::reset();
  testsupport::TempDir folder;
  const std::string existing = folder.file("site.vlx");
  testsupport::writeFile(existing, "form");
  winlayer::agent::CommonDialogAnswer answer;
  answer.ok = true;
  answer.path = existing;
  winlayer::agent::queueCommonDialogAnswer(answer);
  std::vector<std::string> shown;
  // The handler runs while the question is open and the Save As dialog is still shown; it reads
  // the children, then answers Yes.
  winlayer::agent::setMessageBoxHandler([&](const winlayer::agent::MessageBoxRequest &) {
    HWND dialog = winlayer::agent::findWindow("Save As");
    if (dialog != nullptr) shown = childTexts(dialog);
    return IDYES;
  });
  SaveRequest save;
  ASSERT_TRUE(GetSaveFileNameA(&save.request));
  // The folder field shows the current directory because no lpstrInitialDir is given; labels,
  // fields and the two buttons follow in creation order.
  const std::vector<std::string> expected = {"Save &in:",
                                             std::filesystem::current_path().string(),
                                             "",
                                             "File &name:",
                                             existing,
                                             "Save as &type:",
                                             "Forms (*.vlx)",
                                             "&Save",
                                             "Cancel"};
  EXPECT_EQ(shown, expected);
  // Once the call returns the dialog is gone.
  EXPECT_EQ(winlayer::agent::findWindow("Save As"), nullptr);
  // The shown dialog adds nothing to the transcript.
  const auto transcript = winlayer::agent::transcript();
  ASSERT_EQ(transcript.size(), 2u);
  EXPECT_EQ(transcript[0].kind, "SaveFile");
  EXPECT_EQ(transcript[1].kind, "MessageBox");
  winlayer::agent::reset();
}

TEST(ShownDialogs, TheFileListShowsFoldersAndTheFilesOfTheChosenType) {
  winlayer::agent::reset();
  testsupport::TempDir folder;
  // ".hidden.txt" matches *.txt, but the first list below leaves it out.
  for (const char *name : {"a.txt", "b.htm", "C.HTM", ".hidden.txt"}) testsupport::writeFile(folder.file(name), "x");
  std::filesystem::create_directory(folder.file("pages"));
  char filter[] = "Text (*.txt)\0*.txt\0Pages (*.htm)\0*.htm;*.html\0";
  char file[128] = {};
  OPENFILENAMEA request{};
  request.lStructSize = sizeof request;
  request.lpstrFilter = filter;
  request.nFilterIndex = 1;
  request.lpstrFile = file;
  request.nMaxFile = sizeof file;
  request.lpstrInitialDir = folder.path().c_str();
  request.Flags = OFN_FILEMUSTEXIST;
  // Two names that do not exist, the second with the other type chosen; then Cancel.
  for (int type : {0, 2}) {
    winlayer::agent::CommonDialogAnswer answer;
    answer.ok = true;
    answer.path = folder.file("missing");
    answer.filterIndex = type;
    winlayer::agent::queueCommonDialogAnswer(answer);
  }
  std::vector<std::vector<std::string>> listed;
  // Each "does not exist" message lets the handler read the list box with id 1120 of the Open
  // dialog while it shows the type chosen in that answer.
  winlayer::agent::setMessageBoxHandler([&](const winlayer::agent::MessageBoxRequest &) {
    HWND list = GetDlgItem(winlayer::agent::findWindow("Open"), 1120);
    std::vector<std::string> names;
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char name[64] = {};
      SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
      names.push_back(name);
    }
    listed.push_back(names);
    // OK dismisses the message; the dialog then takes the next answer, and after the two it finds
    // none and is cancelled, so the call fails.
    return IDOK;
  });
  EXPECT_FALSE(GetOpenFileNameA(&request));
  // Folders come first in brackets, then matching files; C.HTM matching "*.htm" shows the match
  // ignores case.
  const std::vector<std::vector<std::string>> expected = {{"[pages]", "a.txt"}, {"[pages]", "b.htm", "C.HTM"}};
  EXPECT_EQ(listed, expected);
  winlayer::agent::reset();
}

TEST(ShownDialogs, EachLeavesASnapshotWhenSnapshotsAreKept) {
  winlayer::agent::reset();
  testsupport::TempDir folder;
  // POSIX setenv with overwrite 1 replaces any value already set.
  setenv("WINLAYER_SNAPSHOTS", folder.path().c_str(), 1);
  struct Case {
    const char *caption;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"Open",
       [] {
         SaveRequest file;
         GetOpenFileNameA(&file.request);
       }},
      {"Color",
       [] {
         COLORREF custom[16] = {};
         CHOOSECOLORA request{};
         request.lStructSize = sizeof request;
         request.lpCustColors = custom;
         ChooseColorA(&request);
       }},
      {"Font",
       [] {
         LOGFONTA font{};
         CHOOSEFONTA request{};
         request.lStructSize = sizeof request;
         request.lpLogFont = &font;
         request.Flags = CF_SCREENFONTS;
         ChooseFontA(&request);
       }},
      {"Print",
       [] {
         PRINTDLGA request{};
         request.lStructSize = sizeof request;
         PrintDlgA(&request);
       }},
  };
  for (const Case &c : cases) {
    c.open();  // nobody answers: the person cancels
    // Only the end of the name is checked, so a snapshot is found whatever precedes
    // "-<caption>.png".
    const std::string suffix = std::string("-") + c.caption + ".png";
    bool saved = false;
    for (const auto &entry : std::filesystem::directory_iterator(folder.path())) {
      const std::string name = entry.path().filename().string();
      if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        saved = true;
    }
    EXPECT_TRUE(saved) << c.caption;
  }
  // Unset so later tests do not save snapshots.
  unsetenv("WINLAYER_SNAPSHOTS");
  winlayer::agent::reset();
}

}  // namespace
