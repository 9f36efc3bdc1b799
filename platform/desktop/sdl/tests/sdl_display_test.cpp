// The SDL display on a virtual X server: what it shows is the layer's
// surface, and a real X client's typing and clicking reach the controls.
#include <gtest/gtest.h>
#include <windows.h>
#include <winlayer/agent.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <sys/wait.h>

#include <testsupport/files.h>

#include "x_server.h"

namespace {

using Clock = std::chrono::steady_clock;

// The process's one virtual X server, made by the environment below. Fixtures skip when it did not
// start, and the lost-server test stops it.
sdltest::XServer *server = nullptr;

// The server must be up, and the display chosen, before the first window.
class XEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Starting the server sets DISPLAY, so this must run before any window is made. Its screen of
    // 1280x1024 leaves room for the dragged and moved dialogs.
    server = new sdltest::XServer(1280, 1024);
    setenv("WINLAYER_DISPLAY", "sdl", 1);
  }
  void TearDown() override {
    delete server;
    server = nullptr;
  }
};
// Registering at static initialisation has gtest call SetUp before the first test. The variable
// exists only to make the call.
const auto *environment = ::testing::AddGlobalTestEnvironment(new XEnvironment);

// Serves the calling thread's messages until `done` holds or time runs out.
bool pumpUntil(const std::function<bool()> &done, HWND dialog = nullptr, int milliseconds = 5000) {
  // The deadline is fixed at entry. A done() that turns true after it still yields false.
  const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (Clock::now() < end) {
    MSG message;
    // The queue is drained completely before done() is checked, so a test sees the state left by
    // every message that arrived.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      // Keys for a modeless dialog go through IsDialogMessageA first, which handles the dialog's
      // keyboard navigation as a Windows dialog loop would.
      if (dialog != nullptr && IsDialogMessageA(dialog, &message)) continue;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Counts selection changes of combo 101. The combo test zeroes it just before its click.
int colourChanges = 0;  // CBN_SELCHANGE of the colour combo box

INT_PTR CALLBACK greetingProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    // The three entries go in this order, which makes index 1, "Green", the entry the combo test
    // picks.
    for (const char *colour : {"Red", "Green", "Blue"})
      SendDlgItemMessageA(dialog, 101, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(colour));
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == 101 && HIWORD(wParam) == CBN_SELCHANGE) ++colourChanges;
  // OK or Cancel end the dialog with that button's id. DialogBoxParamA returns this id, which the
  // clicked-button test checks.
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

// Destroys the dialog when its Dialog goes out of scope. A test's windows therefore leave the X
// screen before the next test counts visible windows.
struct DialogCloser {
  void operator()(HWND dialog) const { DestroyWindow(dialog); }
};
using Dialog = std::unique_ptr<std::remove_pointer_t<HWND>, DialogCloser>;

Dialog openGreeting() {
  // The template "GREETING" comes from the test's own module. Its controls 100 (an edit) and 101
  // (a combo box) are used throughout.
  HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), "GREETING", nullptr, greetingProcedure, 0);
  ShowWindow(dialog, SW_SHOW);
  UpdateWindow(dialog);
  return Dialog(dialog);
}

POINT middleOf(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  // The centre in screen coordinates, with integer halves.
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

testsupport::Picture headlessSnapshot(HWND window) {
  testsupport::TempDir folder;
  // The layer's own drawing of the window, taken without X. The ShowsTheWindowSurface test uses it
  // as the expected picture.
  EXPECT_TRUE(winlayer::agent::saveSnapshot(window, folder.file("window.png")));
  return testsupport::readPng(folder.file("window.png"));
}

class SdlDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping, rather than failing, keeps a machine without Xvfb from reporting errors.
    if (server == nullptr || !server->running()) GTEST_SKIP() << "Xvfb did not start";
  }
};

TEST_F(SdlDisplay, ShowsTheWindowSurfacePixelForPixel) {
  Dialog dialog = openGreeting();
  ASSERT_NE(dialog.get(), nullptr);
  ASSERT_FALSE(sdltest::xWindowNamed("Greeting").empty()) << "no X window with the dialog's title";
  const testsupport::Picture expected = headlessSnapshot(dialog.get());
  ASSERT_GT(expected.width, 0);
  RECT place;
  GetWindowRect(dialog.get(), &place);
  // Messages keep being served while waiting, so the layer can paint and present before the screen
  // is grabbed.
  EXPECT_TRUE(pumpUntil([&] {
    return sdltest::screenShows(expected, {place.left, place.top});
  })) << "the X screen does not show the window's surface at "
      << place.left << "," << place.top;
}

TEST_F(SdlDisplay, TypedLatin1TextReachesTheFocusedEdit) {
  Dialog dialog = openGreeting();
  const std::string window = sdltest::xWindowNamed("Greeting");
  ASSERT_FALSE(window.empty());
  // Focus is set twice: on the edit inside the layer, and on the SDL window in X, so xdotool's
  // keys reach the edit.
  SetFocus(GetDlgItem(dialog.get(), 100));
  ASSERT_TRUE(sdltest::xdotool({"windowfocus", "--sync", window}));
  char typed[64] = "";
  const auto typeOnce = [&] {
    // Clearing the edit on each attempt keeps letters that arrived from an earlier attempt out of
    // the comparison.
    SetDlgItemTextA(dialog.get(), 100, "");
    return sdltest::xdotool({"type", "--delay", "40", "Grüße"}) &&
           pumpUntil(
               [&] {
                 GetDlgItemTextA(dialog.get(), 100, typed, sizeof typed);
                 // The source types "Grüße" as UTF-8. The edit should hold the Latin-1 bytes 0xFC
                 // and 0xDF followed by 'e'. The literal is split because "\xDFe" would read as
                 // one longer hex escape.
                 return std::string(typed) ==
                        "Gr\xFC\xDF"
                        "e";
               },
               dialog.get());
  };
  // The typing tool sends a character missing from the keyboard map by
  // binding it to a spare key for a moment; on a loaded machine the display
  // can read that key after the binding is undone, and the character is
  // lost on the way. Another attempt tells that race from a fault of ours,
  // which would lose the character every time.
  bool arrived = false;
  for (int attempt = 0; attempt < 3 && !arrived; ++attempt) arrived = typeOnce();
  EXPECT_TRUE(arrived) << "the edit holds \"" << typed << "\"";
}

TEST_F(SdlDisplay, AClickedButtonEndsTheDialogWithItsId) {
  // DialogBoxParamA blocks this thread in its modal loop, so a second thread plays the person. It
  // waits for the X window, finds the layer's dialog by title and clicks the middle of Cancel.
  std::thread person([] {
    if (sdltest::xWindowNamed("Greeting").empty()) return;
    HWND dialog = FindWindowA(nullptr, "Greeting");
    sdltest::clickAt(middleOf(GetDlgItem(dialog, IDCANCEL)));
  });
  const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), "GREETING", nullptr, greetingProcedure, 0);
  person.join();
  EXPECT_EQ(result, IDCANCEL);
}

UINT chosenCommand = 0;
LRESULT CALLBACK frameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Keeps the last command id. The menu test expects 201, the id of "Exit".
  if (message == WM_COMMAND) chosenCommand = LOWORD(wParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(SdlDisplay, AMenuItemIsChosenWithTheMouse) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = frameProcedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "SdlMenuFrame";
  // COLOR_WINDOW + 1 is the Win32 way of naming a system colour as a class brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassA(&windowClass);
  HWND frame =
      CreateWindowExA(0, "SdlMenuFrame", "Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200, 320, 200, nullptr,
                      LoadMenuA(GetModuleHandleA(nullptr), "MENUBAR"), GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(frame, nullptr);
  UpdateWindow(frame);
  ASSERT_FALSE(sdltest::xWindowNamed("Menus").empty());
  // "File" is the bar's first item, just below the caption.
  POINT client{0, 0};
  ClientToScreen(frame, &client);
  // The client origin lies just below the menu bar, so half a menu height above it is the bar's
  // middle row. Being 12 pixels in lands on "File".
  ASSERT_TRUE(sdltest::clickAt({client.x + 12, client.y - GetSystemMetrics(SM_CYMENU) / 2}));
  HWND popup = nullptr;
  // "#32768" is the Windows class of pop-up menus. The lambda also stores the window it finds.
  ASSERT_TRUE(pumpUntil([&] { return (popup = FindWindowA("#32768", nullptr)) != nullptr; }));
  ASSERT_TRUE(sdltest::xShowsWindows(2)) << "the pop-up menu never appeared on the X screen";
  RECT items;
  GetWindowRect(popup, &items);
  // "Exit" is the second of two items.
  ASSERT_TRUE(sdltest::clickAt({items.left + 20, items.top + (items.bottom - items.top) * 3 / 4}));
  EXPECT_TRUE(pumpUntil([] { return chosenCommand == 201; })) << "chose " << chosenCommand;
  DestroyWindow(frame);
}

TEST_F(SdlDisplay, AComboBoxListDropsAndAChoiceIsTakenWithTheMouse) {
  Dialog dialog = openGreeting();
  ASSERT_FALSE(sdltest::xWindowNamed("Greeting").empty());
  HWND combo = GetDlgItem(dialog.get(), 101);
  RECT field;
  GetWindowRect(combo, &field);
  // Six pixels in from the right edge lands on the drop arrow, not the text field.
  ASSERT_TRUE(sdltest::clickAt({field.right - 6, (field.top + field.bottom) / 2}));
  ASSERT_TRUE(pumpUntil([&] { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }, dialog.get()))
      << "the list did not drop down";
  ASSERT_TRUE(sdltest::xShowsWindows(2)) << "the list never appeared on the X screen";
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(combo, &info));
  RECT list;
  GetWindowRect(info.hwndList, &list);
  const int row = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
  colourChanges = 0;
  // "Green", the second entry.
  ASSERT_TRUE(sdltest::clickAt({list.left + 10, list.top + 1 + row * 3 / 2}));
  EXPECT_TRUE(pumpUntil([&] { return SendMessageA(combo, CB_GETCURSEL, 0, 0) == 1; }, dialog.get()))
      << "chose " << SendMessageA(combo, CB_GETCURSEL, 0, 0);
  // Exactly one CBN_SELCHANGE is expected: choosing once must not notify twice.
  EXPECT_EQ(colourChanges, 1);
  EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), 0) << "the list stayed down";
}

TEST_F(SdlDisplay, ACaptionDragMovesTheWindow) {
  Dialog dialog = openGreeting();
  const std::string window = sdltest::xWindowNamed("Greeting");
  ASSERT_FALSE(window.empty());
  RECT before;
  GetWindowRect(dialog.get(), &before);
  // The grip is 40 pixels in from the left on the caption, away from its buttons.
  const POINT grip{before.left + 40, before.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 3};
  constexpr POINT kBy{90, 60};
  ASSERT_TRUE(sdltest::xdotool({"mousemove", "--sync", std::to_string(grip.x), std::to_string(grip.y)}));
  ASSERT_TRUE(sdltest::xdotool({"mousedown", "1"}));
  // Several steps, as a hand moves.
  for (int step = 1; step <= 3; ++step)
    ASSERT_TRUE(sdltest::xdotool(
        {"mousemove", "--sync", std::to_string(grip.x + kBy.x * step / 3), std::to_string(grip.y + kBy.y * step / 3)}));
  // After the three steps the pointer is at (30, 20), then (60, 40), then (90, 60) from the grip.
  // --sync waits at each step until X has moved it.
  ASSERT_TRUE(sdltest::xdotool({"mouseup", "1"}));
  RECT after{};
  // The layer's window must move by exactly kBy. The check below then waits for the X window to
  // follow to the same place.
  EXPECT_TRUE(pumpUntil(
      [&] {
        GetWindowRect(dialog.get(), &after);
        return after.left == before.left + kBy.x && after.top == before.top + kBy.y;
      },
      dialog.get()))
      << "the window is at " << after.left << "," << after.top << ", was at " << before.left << "," << before.top;
  RECT onX{};
  EXPECT_TRUE(pumpUntil(
      [&] {
        onX = sdltest::xWindowRect(window);
        return onX.left == after.left && onX.top == after.top;
      },
      dialog.get()))
      << "the X window is at " << onX.left << "," << onX.top;
}

TEST_F(SdlDisplay, TheDesktopShowsTheWindowsIconAndItsOwnersForAnOwnedWindow) {
  Dialog dialog = openGreeting();
  const std::string window = sdltest::xWindowNamed("Greeting");
  ASSERT_FALSE(window.empty());
  // The stock warning icon is set as the big icon. The layer should publish it as the X window's
  // _NET_WM_ICON.
  SendMessageA(dialog.get(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(LoadIconA(nullptr, IDI_WARNING)));
  std::vector<uint32_t> icon;
  // _NET_WM_ICON holds the width, then the height, then width times height ARGB pixels. The lines
  // below check the width against SM_CXICON, check the length, and look for at least one pixel
  // with alpha 0xFF.
  EXPECT_TRUE(pumpUntil([&] { return (icon = sdltest::xWindowIcon(window)).size() > 2; }, dialog.get()));
  ASSERT_GT(icon.size(), 2u);
  EXPECT_EQ(icon[0], static_cast<uint32_t>(GetSystemMetrics(SM_CXICON)));
  EXPECT_EQ(icon.size(), 2 + static_cast<size_t>(icon[0]) * icon[1]);
  EXPECT_TRUE(std::any_of(icon.begin() + 2, icon.end(), [](uint32_t pixel) { return pixel >> 24 == 0xFF; }));

  // A window of no icon of its own, owned by the dialog, shows the dialog's.
  HWND owned = CreateWindowExA(0, "STATIC", "Owned", WS_POPUP | WS_CAPTION | WS_VISIBLE, 40, 40, 200, 80, dialog.get(),
                               nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(owned, nullptr);
  const std::string ownedWindow = sdltest::xWindowNamed("Owned");
  ASSERT_FALSE(ownedWindow.empty());
  std::vector<uint32_t> ownedIcon;
  // The owned window's icon property must equal the dialog's whole array, size and pixels alike.
  EXPECT_TRUE(pumpUntil([&] { return (ownedIcon = sdltest::xWindowIcon(ownedWindow)) == icon; }, dialog.get()))
      << ownedIcon.size() << " numbers";
  DestroyWindow(owned);
}

// The server goes away under a shown dialog while the program goes on
// drawing and opening windows. Run in a process of its own by the test below.
TEST(SdlDisplayLost, TheLayerGoesOnHeadless) {
  // Only the child process that LosingTheServerNeverHangs starts sets this variable. In a normal
  // run this test skips.
  if (std::getenv("SDLTEST_LOSE_SERVER") == nullptr) GTEST_SKIP() << "run by LosingTheServerNeverHangs";
  ASSERT_TRUE(server != nullptr && server->running());
  Dialog dialog = openGreeting();
  ASSERT_FALSE(sdltest::xWindowNamed("Greeting").empty());
  // The server dies while the dialog is still shown.
  server->stop();
  // Fifty rounds of changing the text, moving, painting and a 10 ms pump. Each must return with no
  // X server to talk to.
  for (int step = 0; step < 50; ++step) {
    SetDlgItemTextA(dialog.get(), 100, std::to_string(step).c_str());
    SetWindowPos(dialog.get(), nullptr, 100 + step, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    UpdateWindow(dialog.get());
    pumpUntil([] { return false; }, dialog.get(), 10);
  }
  // A new window can still be made after the loss.
  Dialog second = openGreeting();
  ASSERT_NE(second.get(), nullptr);
  char text[16] = "";
  GetDlgItemTextA(dialog.get(), 100, text, sizeof text);
  // The text from the last round, step 49, must be kept.
  EXPECT_STREQ(text, "49");
}

TEST_F(SdlDisplay, LosingTheServerNeverHangs) {
  testsupport::TempDir folder;
  // The test binary runs itself again, found through /proc/self/exe.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  // timeout sends TERM after 30 seconds and KILL 5 seconds later, and exits with 124 on a timeout.
  // The child's output goes to files that are read below.
  const std::string command = "SDLTEST_LOSE_SERVER=1 timeout -k 5 30 '" + self +
                              "' --gtest_filter='SdlDisplayLost.*' > '" + folder.file("out") + "' 2> '" +
                              folder.file("err") + "'";
  const int status = std::system(command.c_str());
  const std::string errors = testsupport::readFile(folder.file("err"));
  // WIFEXITED is false if the child ended by a signal, such as timeout's KILL.
  ASSERT_TRUE(WIFEXITED(status)) << errors;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "124 is a hang\n" << testsupport::readFile(folder.file("out")) << errors;
  const std::string line = "WINLAYER_DISPLAY: the display went away; running headless\n";
  const size_t first = errors.find(line);
  EXPECT_NE(first, std::string::npos) << errors;
  // The notice must appear once, not once per failed draw.
  EXPECT_EQ(errors.find(line, first + 1), std::string::npos) << "said more than once:\n" << errors;
}

}  // namespace
