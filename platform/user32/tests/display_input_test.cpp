// Input that a display hands to the layer: it wakes the waiting message loop
// of the window's thread and arrives as the messages a person's hand makes.
#include <winlayer/display.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "fixture.h"
#include "window_test_support.h"

namespace {

using winlayer::desktop::InputEvent;
using winlayer::desktop::InputKind;

std::atomic<int> lastCommand{0};

INT_PTR CALLBACK Commands(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) lastCommand = LOWORD(wParam);
  return message == WM_INITDIALOG;
}

POINT middleOf(HWND control) {
  RECT place{};
  GetWindowRect(control, &place);
  return {(place.left + place.right) / 2, (place.top + place.bottom) / 2};
}

void deliverClick(POINT onScreen) {
  for (InputKind kind : {InputKind::MouseMove, InputKind::MouseDown, InputKind::MouseUp}) {
    InputEvent event;
    event.kind = kind;
    event.point = onScreen;
    winlayer::desktop::deliverInput(event);
  }
}

// Runs the dialog's loop until `done` or five seconds have passed.
template <typename Done>
bool runDialogUntil(HWND dialog, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, nullptr);  // bounds every wait
  MSG message;
  while (!done() && std::chrono::steady_clock::now() < deadline && GetMessageA(&message, nullptr, 0, 0) > 0)
    if (!IsDialogMessageA(dialog, &message)) DispatchMessageA(&message);
  KillTimer(nullptr, timer);
  return done();
}

TEST(DisplayInput, TheDisplayIsHeadlessByDefault) { EXPECT_STREQ(winlayer::desktop::display().name, "headless"); }

TEST(DisplayInput, AClickFromAnotherThreadWakesTheLoopAndPressesTheButton) {
  HWND dialog = CreateDialogParamA(nullptr, "SETTINGS", nullptr, Commands, 0);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  lastCommand = 0;
  const POINT ok = middleOf(GetDlgItem(dialog, IDOK));
  std::thread display([ok] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    deliverClick(ok);
  });
  EXPECT_TRUE(runDialogUntil(dialog, [] { return lastCommand == IDOK; }));
  display.join();

  // A disabled window takes no clicks.
  lastCommand = 0;
  EnableWindow(dialog, FALSE);
  deliverClick(middleOf(GetDlgItem(dialog, IDCANCEL)));
  user32_tests::drainMessages();
  EXPECT_EQ(lastCommand, 0);
  EnableWindow(dialog, TRUE);
  DestroyWindow(dialog);
}

TEST(DisplayInput, KeysTypeTheirCharacterOnceAndCloseAsksTheDialog) {
  HWND dialog = CreateDialogParamA(nullptr, "SETTINGS", nullptr, Commands, 0);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  HWND name = GetDlgItem(dialog, IDC_NAME);
  SetFocus(name);
  const auto type = [](InputKind kind, UINT key, unsigned char character) {
    InputEvent event;
    event.kind = kind;
    event.virtualKey = key;
    event.character = character;
    winlayer::desktop::deliverInput(event);
  };
  type(InputKind::KeyDown, 'A', 'a');
  type(InputKind::KeyUp, 'A', 0);
  type(InputKind::KeyDown, VK_SHIFT, 0);  // gives no character
  type(InputKind::KeyDown, '1', 0);       // the driver sends the character on its own
  type(InputKind::Character, 0, '!');
  type(InputKind::KeyUp, '1', 0);
  type(InputKind::KeyUp, VK_SHIFT, 0);
  char text[32] = "";
  EXPECT_TRUE(runDialogUntil(dialog, [&] { return GetWindowTextA(name, text, sizeof text) >= 2; }));
  EXPECT_STREQ(text, "a!");

  lastCommand = 0;
  InputEvent close;
  close.kind = InputKind::Close;
  close.window = dialog;
  winlayer::desktop::deliverInput(close);
  user32_tests::drainMessages();
  EXPECT_EQ(lastCommand, IDCANCEL);  // the dialog hears of it as Cancel
  DestroyWindow(dialog);
}

void deliverMouse(InputKind kind, POINT onScreen) {
  InputEvent event;
  event.kind = kind;
  event.point = onScreen;
  winlayer::desktop::deliverInput(event);
}

TEST(DisplayInput, ACaptionDragQueuedWhileTheProgramIsBusyEndsWithItsRelease) {
  HWND dialog = CreateDialogParamA(nullptr, "SETTINGS", nullptr, Commands, 0);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  RECT before{};
  GetWindowRect(dialog, &before);
  const POINT grip{before.left + 30, before.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2};
  // The release falls over a button, which must not take it from the drag.
  const POINT button = middleOf(GetDlgItem(dialog, IDOK));
  const POINT kBy{button.x - grip.x, button.y - grip.y};
  // Press, moves and release all wait before the loop runs: the drag that
  // the press starts must still get its release.
  deliverMouse(InputKind::MouseDown, grip);
  deliverMouse(InputKind::MouseMove, {grip.x + kBy.x / 2, grip.y + kBy.y / 2});
  deliverMouse(InputKind::MouseMove, {grip.x + kBy.x, grip.y + kBy.y});
  deliverMouse(InputKind::MouseUp, {grip.x + kBy.x, grip.y + kBy.y});
  // Should the release be lost, a late one far away ends the drag rather
  // than the test.
  std::atomic<bool> finished{false};
  std::thread rescue([&] {
    for (int wait = 0; wait < 300 && !finished; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!finished) deliverMouse(InputKind::MouseUp, {grip.x + 200, grip.y + 150});
  });
  user32_tests::drainMessages();
  finished = true;
  rescue.join();
  RECT after{};
  GetWindowRect(dialog, &after);
  EXPECT_EQ(after.left, before.left + kBy.x);
  EXPECT_EQ(after.top, before.top + kBy.y);
  DestroyWindow(dialog);
}

}  // namespace
