// How the classic controls look: 3D check boxes and radio buttons, the dotted
// focus rectangle, combo boxes whose scroll bar belongs to their list, and a
// dialog sized by the base units of its 8-point font. The dialog is saved to
// snapshots/look.png for a person to look at.
#include <winlayer/agent.h>

#include <filesystem>

#include "fixture.h"
#include "window_test_support.h"

namespace {

INT_PTR CALLBACK Quiet(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class ControlsLook : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog = CreateDialogParamA(nullptr, "LOOK", nullptr, Quiet, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
  }
  void TearDown() override { DestroyWindow(dialog); }
  // A pixel of a control, in its client coordinates, once everything is painted.
  COLORREF pixel(int id, int x, int y) {
    UpdateWindow(dialog);
    HWND control = GetDlgItem(dialog, id);
    HDC dc = GetDC(control);
    const COLORREF color = GetPixel(dc, x, y);
    ReleaseDC(control, dc);
    return color;
  }
  // The top of the 13-pixel box of a check box or radio button.
  int boxTop(int id) {
    RECT client{};
    GetClientRect(GetDlgItem(dialog, id), &client);
    return client.bottom / 2 - 6;
  }
  HWND dialog = nullptr;
};

TEST_F(ControlsLook, CheckBoxesAndRadioButtonsAreSunkenIn3D) {
  struct Probe {
    int id, x, dy;
    int color;
  } const probes[] = {
      {IDC_REMEMBER, 0, 0, COLOR_BTNSHADOW},
      {IDC_REMEMBER, 1, 1, COLOR_3DDKSHADOW},
      {IDC_REMEMBER, 12, 12, COLOR_BTNHIGHLIGHT},
      {IDC_REMEMBER, 11, 11, COLOR_BTNFACE},
      {IDC_REMEMBER, 6, 6, COLOR_WINDOW},
      {IDC_FAST, 1, 3, COLOR_BTNSHADOW},
      {IDC_FAST, 2, 3, COLOR_3DDKSHADOW},
      {IDC_FAST, 10, 8, COLOR_BTNHIGHLIGHT},
      {IDC_FAST, 9, 8, COLOR_BTNFACE},
      {IDC_FAST, 6, 6, COLOR_WINDOW},
  };
  for (const Probe &probe : probes)
    EXPECT_EQ(pixel(probe.id, probe.x, boxTop(probe.id) + probe.dy), GetSysColor(probe.color))
        << "control " << probe.id << " at " << probe.x << "," << probe.dy;
  CheckRadioButton(dialog, IDC_FAST, IDC_SLOW, IDC_FAST);
  EXPECT_EQ(pixel(IDC_FAST, 6, boxTop(IDC_FAST) + 6), GetSysColor(COLOR_WINDOWTEXT));
}

TEST_F(ControlsLook, TheFocusIsADottedRectangle) {
  SetFocus(GetDlgItem(dialog, IDC_APPLY_NOW));
  const COLORREF face = GetSysColor(COLOR_BTNFACE), inverted = face ^ 0xFFFFFF;
  // Four pixels in from the edge of a push button, every other one inverted.
  const COLORREF first = pixel(IDC_APPLY_NOW, 10, 3), second = pixel(IDC_APPLY_NOW, 11, 3);
  EXPECT_TRUE((first == face && second == inverted) || (first == inverted && second == face));
  EXPECT_EQ(pixel(IDC_APPLY_NOW, 12, 3), first);
}

TEST_F(ControlsLook, ComboBoxScrollBarsBelongToTheirLists) {
  std::filesystem::create_directories("snapshots");
  for (int id : {IDC_PICK, IDC_PLACES}) {
    HWND combo = GetDlgItem(dialog, id);
    RECT window{}, client{};
    GetWindowRect(combo, &window);
    GetClientRect(combo, &client);
    EXPECT_EQ(client.right, window.right - window.left) << "the closed box has no scroll bar";
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    for (int i = 0; i < 20; ++i) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("entry"));
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_TRUE(GetWindowLongPtrA(info.hwndList, GWL_STYLE) & WS_VSCROLL) << "the open list has one";
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    if (id == IDC_PICK) {
      RECT field{};
      GetWindowRect(info.hwndItem, &field);
      EXPECT_LE(field.right, window.right - GetSystemMetrics(SM_CXVSCROLL)) << "the arrow stays visible";
    }
  }
  EXPECT_TRUE(winlayer::agent::saveSnapshot(dialog, "snapshots/look.png"));
}

TEST_F(ControlsLook, DialogUnitsFollowTheClassic8PointFont) {
  // The classic dialog font measures 6 x 13 pixels a base unit; the system font 8 x 16.
  EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(8, 16));
  RECT units{0, 0, 4, 8};
  ASSERT_TRUE(MapDialogRect(dialog, &units));
  EXPECT_EQ(units.right, 6);
  EXPECT_EQ(units.bottom, 13);
  // A template of 220 x 120 units: pixels = units x base / 4 across and / 8 down.
  RECT client{};
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, 220 * 6 / 4);
  EXPECT_EQ(client.bottom, 120 * 13 / 8);
}

}  // namespace
