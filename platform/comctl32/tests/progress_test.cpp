// The progress bar driven by messages: its range, position and step, and
// the bar it paints.
#include <commctrl.h>
#include <gtest/gtest.h>

namespace {

// Registers the parent class once per process through the static's initializer; later calls only
// create another window.
HWND makeParent() {
  static const char *name = [] {
    WNDCLASSEXA description{};
    description.cbSize = sizeof description;
    description.lpfnWndProc = DefWindowProcA;
    description.lpszClassName = "ProgressParent";
    EXPECT_NE(RegisterClassExA(&description), 0);
    return "ProgressParent";
  }();
  return CreateWindowExA(0, name, "Download", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 120, nullptr, nullptr,
                         nullptr, nullptr);
}

class ProgressBar : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCommonControls();
    parent = makeParent();
    // A 200 × 20 child at (10, 10); the pixel test below depends on this width.
    bar = CreateWindowExA(0, PROGRESS_CLASS, "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 20, parent,
                          reinterpret_cast<HMENU>(1160), nullptr, nullptr);
    ASSERT_NE(bar, nullptr);
  }
  // Destroying the parent also destroys the bar, whose procedure then frees its state.
  void TearDown() override { DestroyWindow(parent); }
  LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(bar, message, wParam, lParam);
  }
  HWND parent = nullptr;
  HWND bar = nullptr;
};

TEST_F(ProgressBar, KeepsItsPositionWithinTheRangeAndStepsAround) {
  // SETRANGE answers with the range it replaced.
  EXPECT_EQ(send(PBM_SETRANGE, 0, MAKELPARAM(0, 200)), MAKELONG(0, 100));  // the default range
  // One row per message: what it is sent, what it must return (the previous position, or for
  // PBM_SETSTEP the previous step) and the position afterward.
  struct Step {
    UINT message;
    WPARAM wParam;
    LRESULT previous;
    int position;
  } steps[] = {
      {PBM_SETPOS, 50, 0, 50},
      {PBM_SETPOS, 500, 50, 200},  // beyond the end stops there
      {PBM_DELTAPOS, WPARAM(-30), 200, 170},
      {PBM_SETSTEP, 20, 10, 170},  // the default step is 10
      {PBM_STEPIT, 0, 170, 190},
      {PBM_STEPIT, 0, 190, 10},  // past the end it starts over
  };
  for (const Step &step : steps) {
    EXPECT_EQ(send(step.message, step.wParam), step.previous) << step.message;
    EXPECT_EQ(send(PBM_GETPOS), step.position) << step.message;
  }
  // The old range 0..200 comes back, and position 10 is pulled up to the new low bound 100.
  EXPECT_EQ(send(PBM_SETRANGE32, 100, 150), MAKELONG(0, 200));
  EXPECT_EQ(send(PBM_GETPOS), 100);
  PBRANGE range{};
  // wParam TRUE asks for the low bound as the return value; the structure still receives both
  // bounds.
  EXPECT_EQ(send(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 100);
  EXPECT_EQ(range.iHigh, 150);
}

// At 50 of 200 the bar fills 200 × 50 / 200 = 50 pixels, so column 49 is the last highlighted one
// and column 50 the first background one.
TEST_F(ProgressBar, FillsTheDoneShareOfItsWidth) {
  send(PBM_SETRANGE, 0, MAKELPARAM(0, 200));
  send(PBM_SETPOS, 50);
  // Lets the pending paint run before pixels are read through a fresh DC.
  UpdateWindow(parent);
  HDC dc = GetDC(bar);
  const COLORREF done = GetPixel(dc, 10, 10), edge = GetPixel(dc, 49, 10), rest = GetPixel(dc, 50, 10);
  ReleaseDC(bar, dc);
  EXPECT_EQ(done, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(edge, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(rest, GetSysColor(COLOR_BTNFACE));

  // An empty range draws no bar rather than dividing by zero.
  send(PBM_SETRANGE32, 5, 5);
  UpdateWindow(parent);
  dc = GetDC(bar);
  EXPECT_EQ(GetPixel(dc, 10, 10), GetSysColor(COLOR_BTNFACE));
  ReleaseDC(bar, dc);
}

TEST(CommonControls, RegisterOnlyForAWellFormedRequest) {
  // The size field must equal sizeof(INITCOMMONCONTROLSEX); a null pointer or any other size
  // returns FALSE.
  INITCOMMONCONTROLSEX request{sizeof request, ICC_PROGRESS_CLASS};
  EXPECT_TRUE(InitCommonControlsEx(&request));
  request.dwSize = 0;
  EXPECT_FALSE(InitCommonControlsEx(&request));
  EXPECT_FALSE(InitCommonControlsEx(nullptr));
}

}  // namespace
