// Painting after overlap: whatever happened over or to a dialog, what it
// shows afterwards is what it shows when painted afresh, pixel for pixel.
#include <testsupport/files.h>
#include <testsupport/picture.h>
#include <winlayer/agent.h>

#include <atomic>
#include <functional>
#include <thread>

#include "fixture.h"
#include "window_test_support.h"

namespace {

using testsupport::Picture;
using testsupport::readPng;

// Checks that a dialog's pixels after a disturbance match the same dialog repainted from scratch,
// for each entry in a scenario table. Each pass creates the OVERLAP dialog, filled by Filled, lets
// pending paint settle, runs the scenario's act and settles again. It then takes a snapshot,
// forces a redraw of frame and children, takes a second snapshot and requires the two to match
// pixel for pixel. showsText stops two equally unpainted pictures from passing. The helpers cover
// message boxes, a modal child, a window moved across the dialog, a closing drop-down and a write
// from another thread during a box.
INT_PTR CALLBACK Filled(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  HWND engine = GetDlgItem(dialog, IDC_ENGINE);
  for (const char *name : {"Lycos", "HotBot", "Excite"})
    SendMessageA(engine, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  SendMessageA(engine, CB_SETCURSEL, 0, 0);
  HWND sites = GetDlgItem(dialog, IDC_SITES);
  for (const char *site : {"site one", "site two", "site three"})
    SendMessageA(sites, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(site));
  SetDlgItemTextA(dialog, IDC_LOG, "Initialization.\r\nSending info please wait...\r\nOK");
  return TRUE;
}

// Paints what is pending, as the dialog's message loop would.
void settle() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

Picture snapshot(HWND window, const testsupport::TempDir &folder, const char *name) {
  // Both snapshots use fixed names in one folder, so each scenario overwrites the files of the
  // previous one.
  const std::string path = folder.file(name);
  EXPECT_TRUE(winlayer::agent::saveSnapshot(window, path));
  return readPng(path);
}

void showBoxOver(HWND dialog) {
  MessageBoxA(dialog, "Download the new info files?", "Question", MB_YESNO | MB_ICONQUESTION);
}

void showModalChildOver(HWND dialog) {
  // The handler ends the child with IDOK as soon as it appears, so DialogBoxParamA returns.
  // Clearing it afterwards keeps later dialogs from being ended the same way.
  winlayer::agent::setDialogHandler([](HWND child) { EndDialog(child, IDOK); });
  DialogBoxParamA(nullptr, "SETTINGS", dialog, nullptr, 0);
  winlayer::agent::setDialogHandler(nullptr);
}

void moveWindowAway(HWND dialog) {
  RECT place{};
  GetWindowRect(dialog, &place);
  // The popup first covers part of the dialog at (+30,+40) and is then moved past its right edge,
  // which uncovers the area it hid.
  HWND other = CreateWindowExA(0, user32_tests::recordingClass(), "Over", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                               place.left + 30, place.top + 40, 200, 120, nullptr, nullptr, nullptr, nullptr);
  settle();
  MoveWindow(other, place.right + 10, place.top, 200, 120, TRUE);
  settle();
  DestroyWindow(other);
}

void closeDropDownOverList(HWND dialog) {
  HWND engine = GetDlgItem(dialog, IDC_ENGINE);
  // The list is shown and painted, then closed, which uncovers whatever it covered in the dialog.
  SendMessageA(engine, CB_SHOWDROPDOWN, TRUE, 0);
  settle();
  SendMessageA(engine, CB_SHOWDROPDOWN, FALSE, 0);
}

// A worker writes into the log while a message box is open over the dialog.
void writeFromWorkerDuringBox(HWND dialog) {
  std::atomic<bool> written{false};
  // The worker's SetDlgItemTextA must be served by the dialog's thread, which is the thread inside
  // MessageBoxA. So the handler keeps peeking until the worker reports that the write is done.
  winlayer::agent::setMessageBoxHandler([&](const winlayer::agent::MessageBoxRequest &) {
    std::thread worker([&] {
      SetDlgItemTextA(dialog, IDC_LOG, "Written while the box was open");
      written = true;
    });
    MSG message;
    while (!written) {
      PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // serves the worker's send
      Sleep(1);
    }
    worker.join();
    return IDOK;
  });
  MessageBoxA(dialog, "Working", "Info", MB_OK);
  winlayer::agent::setMessageBoxHandler(nullptr);
}

// Whether some of a control's label (black text) is in the picture.
bool showsText(const Picture &picture, HWND dialog, int id) {
  RECT outer{}, control{};
  GetWindowRect(dialog, &outer);
  GetWindowRect(GetDlgItem(dialog, id), &control);
  // The scan skips 2 px at each edge of the control and converts screen coordinates to picture
  // coordinates by subtracting the dialog's window origin. A pixel value of 0 counts as black
  // text.
  for (int y = control.top + 2; y < control.bottom - 2; ++y)
    for (int x = control.left + 2; x < control.right - 2; ++x)
      if (picture.at(x - outer.left, y - outer.top) == 0) return true;
  return false;
}

struct Scenario {
  const char *name;
  std::function<void(HWND)> act;
};

TEST(Overlap, DialogShowsWhatAFreshPaintShows) {
  const Scenario scenarios[] = {
      {"disabled and enabled",
       [](HWND d) {
         EnableWindow(d, FALSE);
         settle();
         EnableWindow(d, TRUE);
       }},
      {"message box over it", showBoxOver},
      {"modal child over it", showModalChildOver},
      {"window moved away", moveWindowAway},
      {"drop-down closed over a list box", closeDropDownOverList},
      {"worker writing during a box", writeFromWorkerDuringBox},
      {"parent invalidated", [](HWND d) { InvalidateRect(d, nullptr, TRUE); }},
      {"part of the parent redrawn",
       [](HWND d) {
         RECT part{0, 60, 120, 140};
         // The rectangle is in the dialog's client coordinates, and RDW_UPDATENOW paints it before
         // the act returns.
         RedrawWindow(d, &part, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
       }},
  };
  testsupport::TempDir folder;
  for (const Scenario &scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    HWND dialog = CreateDialogParamA(nullptr, "OVERLAP", nullptr, Filled, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    settle();
    scenario.act(dialog);
    settle();
    const Picture after = snapshot(dialog, folder, "after.png");
    EXPECT_TRUE(showsText(after, dialog, IDOK));  // a grey face without controls is no paint at all
    // RDW_FRAME and RDW_ALLCHILDREN include the caption and every control, so this picture is
    // painted entirely afresh.
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const Picture fresh = snapshot(dialog, folder, "fresh.png");
    // Pixels are compared by index, which depends on both pictures having the same width.
    ASSERT_EQ(after.width, fresh.width);
    ASSERT_GT(after.width, 0);
    int differing = 0;
    for (size_t i = 0; i < fresh.pixels.size(); ++i) differing += after.pixels[i] != fresh.pixels[i];
    EXPECT_EQ(differing, 0);
    DestroyWindow(dialog);
    // Settling after the destroy clears that dialog's pending messages before the next scenario
    // creates a new one.
    settle();
  }
}

}  // namespace
