// The system icons: the pictures a message box shows for its four kinds, also
// what LoadIconA gives without a module. Each box is saved to snapshots/ for a
// person to look at.
#include <winlayer/agent.h>

#include <filesystem>
#include <string>

#include "window_test_support.h"

namespace {

// Probes compare whole COLORREF values, so the icons must draw exactly these colours, not near
// ones.
constexpr COLORREF kRed = RGB(0xE0, 0, 0), kWhite = RGB(255, 255, 255), kBlue = RGB(0, 0, 0xC0);
constexpr COLORREF kYellow = RGB(0xFF, 0xE0, 0), kBlack = RGB(0, 0, 0);

// One pixel in the icon's own coordinates and the colour it must have there.
struct Probe {
  int x, y;
  COLORREF color;
};

// Pairs a MessageBox style bit with the LoadIconA id of the same picture, so both tests check one
// kind against the same two probes; name labels the trace and the snapshot file.
struct Case {
  UINT style;
  LPCSTR id;
  const char *name;
  Probe probes[2];
} const kCases[] = {
    {MB_ICONHAND, IDI_HAND, "stop", {{16, 4, kRed}, {15, 15, kWhite}}},
    {MB_ICONQUESTION, IDI_QUESTION, "question", {{15, 21, kBlue}, {15, 11, kWhite}}},
    {MB_ICONEXCLAMATION, IDI_EXCLAMATION, "exclamation", {{8, 25, kYellow}, {15, 23, kBlack}}},
    {MB_ICONASTERISK, IDI_ASTERISK, "information", {{15, 11, kBlue}, {22, 13, kWhite}}},
};

TEST(SystemIcons, MessageBoxesShowTheirKindsPicture) {
  std::filesystem::create_directories("snapshots");
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    winlayer::agent::reset();
    // Starts at CLR_INVALID so that, if the handler never runs, the expectations below fail.
    COLORREF seen[2] = {CLR_INVALID, CLR_INVALID};
    winlayer::agent::setMessageBoxHandler([&](const winlayer::agent::MessageBoxRequest &) {
      // Found by the caption passed to MessageBoxA below.
      HWND box = winlayer::agent::findWindow("Look");
      HWND icon = GetWindow(box, GW_CHILD);  // the icon comes first
      winlayer::agent::saveSnapshot(box, std::string("snapshots/messagebox-") + c.name + ".png");
      HDC dc = GetDC(icon);
      // Read through the icon control's own DC, so the probe coordinates are relative to the icon
      // and not to the box.
      for (int i = 0; i < 2; ++i) seen[i] = GetPixel(dc, c.probes[i].x, c.probes[i].y);
      ReleaseDC(icon, dc);
      return IDOK;
    });
    MessageBoxA(nullptr, "Something happened.", "Look", MB_OK | c.style);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(seen[i], c.probes[i].color) << "probe " << i;
  }
  winlayer::agent::reset();
}

TEST(SystemIcons, LoadIconWithoutModuleGivesTheSamePictures) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // The bitmap is made compatible with the screen, not with the memory DC, whose default bitmap is
  // a monochrome 1x1 one.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 32);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    HICON icon = LoadIconA(nullptr, c.id);
    ASSERT_NE(icon, nullptr);
    RECT all{0, 0, 32, 32};
    // The gray fill also wipes the icon drawn in the previous round.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    ASSERT_TRUE(DrawIcon(dc, 0, 0, icon));
    for (const Probe &probe : c.probes) EXPECT_EQ(GetPixel(dc, probe.x, probe.y), probe.color);
    // Where the icon's mask leaves the top-left corner transparent, both pixels show the same gray
    // fill.
    EXPECT_EQ(GetPixel(dc, 0, 0), GetPixel(dc, 1, 0)) << "the corners stay transparent";
    DestroyIcon(icon);
  }
  // The old bitmap goes back in first, because GDI does not delete a bitmap that is still selected
  // into a DC.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
