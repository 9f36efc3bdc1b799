// A worker that raises message boxes over a dialog of another thread and
// writes into its controls, while that thread paints and takes input: the
// dialog must come through whole, and nothing may hang.
#include <testsupport/files.h>
#include <testsupport/picture.h>
#include <winlayer/agent.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "fixture.h"

namespace {

// Fills the combo box with three entries, because the worker selects round % 3. Returning TRUE
// from WM_INITDIALOG lets the dialog manager set the default focus, and FALSE leaves every other
// message to default handling.
INT_PTR CALLBACK Listing(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  HWND engine = GetDlgItem(dialog, IDC_ENGINE);
  for (const char *name : {"Lycos", "HotBot", "Excite"})
    SendMessageA(engine, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  HWND sites = GetDlgItem(dialog, IDC_SITES);
  for (const char *site : {"site one", "site two", "site three"})
    SendMessageA(sites, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(site));
  return TRUE;
}

// Saves the window to a file in `folder` and reads it back, so two states can be compared pixel by
// pixel.
testsupport::Picture snapshot(HWND window, const testsupport::TempDir &folder, const char *name) {
  const std::string path = folder.file(name);
  EXPECT_TRUE(winlayer::agent::saveSnapshot(window, path));
  return testsupport::readPng(path);
}

TEST(Threads, WorkerBoxesAndWritesWhileTheDialogPaintsAndTakesInput) {
  constexpr int kRounds = 1000;
  // A modeless dialog owned by the test thread. Only this thread's pump below serves it.
  HWND dialog = CreateDialogParamA(nullptr, "OVERLAP", nullptr, Listing, 0);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  HWND sites = GetDlgItem(dialog, IDC_SITES);

  std::atomic<bool> done{false};
  // Every call here acts on windows of the test thread. Each one waits until that thread serves
  // it, so the test thread must keep pumping or the worker stalls.
  std::thread worker([&] {
    for (int round = 0; round < kRounds; ++round) {
      MessageBoxA(dialog, "Sending info please wait...", "Vorlix", MB_OK | MB_ICONASTERISK);
      const std::string line = "Sent " + std::to_string(round + 1);
      SetDlgItemTextA(dialog, IDC_LOG, line.c_str());
      SendDlgItemMessageA(dialog, IDC_ENGINE, CB_SETCURSEL, static_cast<WPARAM>(round % 3), 0);
      // Alternates on every round. The last round, 999, is odd, so Cancel ends up enabled.
      EnableWindow(GetDlgItem(dialog, IDCANCEL), round % 2);
      InvalidateRect(dialog, nullptr, TRUE);
    }
    done = true;
  });
  // The dialog's thread serves the worker's sends, paints and takes keys.
  auto pump = [] {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  };
  // `done` is atomic, so this loop sees the worker's final store. The keys alternate up and down,
  // so the list selection keeps moving while the worker writes.
  for (int key = 0; !done; ++key) {
    pump();
    winlayer::agent::pressKey(sites, key % 2 ? VK_UP : VK_DOWN);
  }
  worker.join();
  // Serves what the worker left after the loop last checked `done`, before anything is checked.
  pump();

  EXPECT_EQ(winlayer::agent::text(GetDlgItem(dialog, IDC_LOG)), "Sent " + std::to_string(kRounds));
  // The last round is 999, and 999 % 3 = 0, so the first entry stays selected.
  EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_ENGINE, CB_GETCURSEL, 0, 0), (kRounds - 1) % 3);
  // The dialog is the owner of every message box. If it is enabled now, no box left it disabled.
  EXPECT_TRUE(IsWindowEnabled(dialog));
  testsupport::TempDir folder;
  const testsupport::Picture after = snapshot(dialog, folder, "after.png");
  // Repaints the frame and all children at once. Any pixel that the racing paints left stale then
  // differs between the two snapshots.
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const testsupport::Picture fresh = snapshot(dialog, folder, "fresh.png");
  ASSERT_GT(fresh.width, 0);
  ASSERT_EQ(after.width, fresh.width);
  int differing = 0;
  for (size_t i = 0; i < fresh.pixels.size(); ++i) differing += after.pixels[i] != fresh.pixels[i];
  EXPECT_EQ(differing, 0);
  DestroyWindow(dialog);
}

}  // namespace
