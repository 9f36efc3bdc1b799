// Snapshots: a dialog saved as PNG shows its frame, caption and controls.
// A few pixels are checked rather than a golden image, so that font
// rendering may change without breaking the test.
#include <testsupport/files.h>
#include <testsupport/picture.h>
#include <winlayer/agent.h>

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "fixture.h"
#include "window_test_support.h"

namespace {

using testsupport::Picture;
using testsupport::readPng;

INT_PTR CALLBACK Quiet(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// Where a control sits in its dialog's snapshot.
POINT placeOf(HWND dialog, int id) {
  RECT outer{}, control{};
  GetWindowRect(dialog, &outer);
  GetWindowRect(GetDlgItem(dialog, id), &control);
  return {control.left - outer.left, control.top - outer.top};
}

TEST(Snapshots, DialogShowsItsControls) {
  testsupport::TempDir folder;
  HWND dialog = CreateDialogParamA(nullptr, "SETTINGS", nullptr, Quiet, 0);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  const std::string path = folder.file("settings.png");
  ASSERT_TRUE(winlayer::agent::saveSnapshot(dialog, path));
  Picture picture = readPng(path);
  RECT outer{};
  GetWindowRect(dialog, &outer);
  ASSERT_EQ(picture.width, outer.right - outer.left);
  ASSERT_EQ(picture.height, outer.bottom - outer.top);

  EXPECT_EQ(picture.at(picture.width / 2, 8), 0x000080u);     // the active caption
  EXPECT_EQ(picture.at(10, picture.height - 10), 0xC0C0C0u);  // the dialog's face
  const POINT edit = placeOf(dialog, IDC_NAME);
  EXPECT_EQ(picture.at(edit.x + 3, edit.y + 3), 0xFFFFFFu);  // inside the sunken edit box
  EXPECT_EQ(picture.at(edit.x, edit.y), 0x808080u);          // its shadowed outer edge
  // The bitmap control holds the swatch: a red row over a blue one.
  HWND swatch = nullptr;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    if ((GetWindowLongPtrA(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP) swatch = child;
  ASSERT_NE(swatch, nullptr);
  RECT place{};
  GetWindowRect(swatch, &place);
  EXPECT_EQ(picture.at(place.left - outer.left, place.top - outer.top), 0xFF0000u);
  EXPECT_EQ(picture.at(place.left - outer.left + 3, place.top - outer.top + 1), 0x0000FFu);
  DestroyWindow(dialog);
}

TEST(Snapshots, ClosingWindowsAreSavedWhenAsked) {
  testsupport::TempDir folder;
  setenv("WINLAYER_SNAPSHOTS", folder.path().c_str(), 1);
  HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(IDD_NUMBERED), nullptr, Quiet, 0);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  DestroyWindow(dialog);
  unsetenv("WINLAYER_SNAPSHOTS");
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(folder.path()))
    names.push_back(entry.path().filename().string());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_NE(names[0].find("Numbered.png"), std::string::npos);
  EXPECT_GT(readPng(folder.file(names[0])).width, 0);
}

}  // namespace
