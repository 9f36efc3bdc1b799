// The transcript tells a person what happened: how each dialog ended, and in
// its file, what happened inside a dialog stands indented under it.
#include <testsupport/files.h>
#include <winlayer/agent.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "fixture.h"
#include "window_test_support.h"

namespace {

// Ends the dialog with the id of the OK or Cancel button. It returns TRUE only for WM_INITDIALOG,
// so the default focus is set, and FALSE for everything else.
INT_PTR CALLBACK EndsOnButtons(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return message == WM_INITDIALOG;
}

// `person` is run by the dialog handler on the open dialog. `told` is the answer the transcript's
// last entry must then show.
struct Ending {
  std::function<void(HWND)> person;
  const char *told;
};

TEST(Transcript, TellsHowEachDialogEnded) {
  // The last ending calls EndDialog directly with a value that is no button id, so the transcript
  // shows the number itself.
  const Ending endings[] = {
      {[](HWND d) { winlayer::agent::click(GetDlgItem(d, IDOK)); }, "by OK"},
      {[](HWND d) { winlayer::agent::click(GetDlgItem(d, IDCANCEL)); }, "by Cancel"},
      {[](HWND d) { winlayer::agent::pressKey(d, VK_ESCAPE); }, "by Escape"},
      {[](HWND d) { winlayer::agent::close(d); }, "by the title bar"},
      {[](HWND d) { EndDialog(d, 42); }, "with 42"},
  };
  for (const Ending &ending : endings) {
    // The reset comes before each dialog, so the transcript's last entry is the "closed" entry of
    // this dialog.
    winlayer::agent::reset();
    winlayer::agent::setDialogHandler(ending.person);
    DialogBoxParamA(nullptr, "SETTINGS", nullptr, EndsOnButtons, 0);
    winlayer::agent::setDialogHandler(nullptr);
    const auto transcript = winlayer::agent::transcript();
    ASSERT_FALSE(transcript.empty());
    EXPECT_EQ(transcript.back().text, "closed");
    EXPECT_EQ(transcript.back().answer, ending.told);
  }
  winlayer::agent::reset();
}

TEST(Transcript, TheFileIndentsWhatHappenedInsideADialogAndContinuationLines) {
  testsupport::TempDir folder;
  const std::string path = folder.file("transcript.txt");
  // The file is named before the first reset. The variable is unset and the agent reset again
  // before the file is read.
  setenv("WINLAYER_TRANSCRIPT", path.c_str(), 1);
  winlayer::agent::reset();
  winlayer::agent::setDialogHandler([](HWND dialog) {
    // The box returns the queued IDNO, which the file shows as "-> No".
    winlayer::agent::queueMessageBoxAnswer(IDNO);
    MessageBoxA(dialog, "I've found some new info files\r\nDo you want to open the Information Viewer ?", "Information",
                MB_YESNO);
    // Escape comes after the box has answered, so the box's entry lies between "opened" and
    // "closed".
    winlayer::agent::pressKey(dialog, VK_ESCAPE);
  });
  DialogBoxParamA(nullptr, "SETTINGS", nullptr, EndsOnButtons, 0);
  winlayer::agent::setDialogHandler(nullptr);
  MessageBoxA(nullptr, "Done", "Information", MB_OK);
  unsetenv("WINLAYER_TRANSCRIPT");
  winlayer::agent::reset();
  EXPECT_EQ(testsupport::readFile(path),
            "Dialog [Settings] opened\n"
            "  MessageBox [Information] I've found some new info files\n"
            "      Do you want to open the Information Viewer ?\n"
            "      -> No\n"
            "Dialog [Settings] closed by Escape\n"
            "MessageBox [Information] Done\n"
            "    -> OK\n");
}

// Adds two entries to the country combo box, then leaves the ending and the WM_INITDIALOG result
// to EndsOnButtons.
INT_PTR CALLBACK OffersCountries(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    for (const char *country : {"France", "Spain"})
      SendDlgItemMessageA(dialog, IDC_COUNTRY, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(country));
  }
  return EndsOnButtons(dialog, message, wParam, lParam);
}

TEST(Transcript, TellsTheEntryAPersonChoseInAList) {
  winlayer::agent::reset();
  winlayer::agent::setDialogHandler([](HWND dialog) {
    // Only "Spain" starts with "s", so typing it picks that entry. The choice is recorded even
    // though the dialog then ends by Cancel.
    winlayer::agent::type(GetDlgItem(dialog, IDC_COUNTRY), "s");
    winlayer::agent::click(GetDlgItem(dialog, IDCANCEL));
  });
  DialogBoxParamA(nullptr, "CHOICES", nullptr, OffersCountries, 0);
  winlayer::agent::setDialogHandler(nullptr);
  // Copied before the reset below.
  const auto transcript = winlayer::agent::transcript();
  winlayer::agent::reset();
  const auto chose = std::find_if(transcript.begin(), transcript.end(),
                                  [](const winlayer::agent::TranscriptEntry &e) { return e.kind == "Chose"; });
  ASSERT_NE(chose, transcript.end());
  EXPECT_EQ(chose->caption, "Choices");
  EXPECT_EQ(chose->answer, "Spain");
}

}  // namespace
