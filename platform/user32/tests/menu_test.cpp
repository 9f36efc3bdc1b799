// Menus: records and templates, the bar in the non-client area, and a
// person choosing items by mouse, keyboard and through the agent.
#include <winlayer/agent.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "fixture.h"
#include "window_test_support.h"

namespace {

// kOpen is the id of "&Open" in the fixture's MAINMENU, as checked further down. kVerbose is the
// id of the item MenuWindow inserts.
constexpr UINT kOpen = 40002, kVerbose = 40012;

struct MenuMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  // Set by popupShown() at the moment MenuOwner records the message.
  bool popupShown;  // a pop-up menu was on screen when the message arrived
};

std::vector<MenuMessage> menuMessages;
// Called from MenuOwner after it records WM_INITMENUPOPUP. MenuWindow resets it in its constructor
// and destructor, so a hook never outlives its test.
std::function<void(HMENU)> onInitMenuPopup;

// "#32768" is the window class of pop-up menus. This finds the first top-level window of that
// class.
HWND openPopup() { return FindWindowA("#32768", nullptr); }

bool popupShown() {
  HWND popup = openPopup();
  // A pop-up window can exist while hidden, so visibility is checked as well.
  return popup != nullptr && IsWindowVisible(popup);
}

LRESULT CALLBACK MenuOwner(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
    case WM_COMMAND:
      // Five menu messages are recorded with whether a pop-up was visible at that moment. Every
      // message still reaches DefWindowProcA, which runs the menu itself.
      menuMessages.push_back({message, wParam, lParam, popupShown()});
      if (message == WM_INITMENUPOPUP && onInitMenuPopup) onInitMenuPopup(reinterpret_cast<HMENU>(wParam));
      break;
    default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

std::vector<UINT> commands() {
  std::vector<UINT> ids;
  for (const MenuMessage &seen : menuMessages)
    if (seen.message == WM_COMMAND) {
      // A menu command carries 0 in the high word and 0 in lParam, unlike a control's
      // notification, so every recorded command must have come from a menu.
      EXPECT_EQ(HIWORD(seen.wParam), 0);
      EXPECT_EQ(seen.lParam, 0);
      ids.push_back(LOWORD(seen.wParam));
    }
  return ids;
}

// A window with the fixture's menu bar ("&File": "&Open", a check item,
// a separator and the grayed "&Quit").
struct MenuWindow {
  HWND window = nullptr;
  HMENU file = nullptr;

  MenuWindow() {
    const char *name = user32_tests::registeredClass("MenuOwner", MenuOwner, COLOR_WINDOW);
    // The agent and the records are reset before the window exists, so the transcript and
    // menuMessages hold only this window's events.
    winlayer::agent::reset();
    menuMessages.clear();
    onInitMenuPopup = nullptr;
    HMENU bar = LoadMenuA(nullptr, "MAINMENU");
    file = GetSubMenu(bar, 0);
    // Inserting at position 1 makes File hold Open, Verbose, a separator and Quit. The tests'
    // pixel offsets (rows 18 apart, separator 8) assume this layout.
    InsertMenuA(file, 1, MF_BYPOSITION | MF_STRING, kVerbose, "&Verbose mode");
    window = CreateWindowExA(0, name, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200, nullptr, bar,
                             nullptr, nullptr);
    // Focus makes key input go to this window, and UpdateWindow draws the bar before any test
    // reads pixels.
    SetFocus(window);
    UpdateWindow(window);
  }
  ~MenuWindow() {
    DestroyWindow(window);
    onInitMenuPopup = nullptr;
  }
  void press(std::initializer_list<int> keys) const {
    for (int key : keys) winlayer::agent::pressKey(window, key);
  }
  // Key messages as the keyboard queues them, then dispatched.
  void post(std::initializer_list<std::pair<UINT, WPARAM>> keys) const {
    // The messages go through the queue and are dispatched by the drain, as keyboard input would
    // be, rather than being sent straight to the procedure.
    for (const auto &key : keys) PostMessageA(window, key.first, key.second, 0);
    user32_tests::drainMessages();
  }
  // The middle of the bar's first item, on the screen.
  POINT fileOnBar() const {
    POINT client{0, 0};
    ClientToScreen(window, &client);
    // The bar lies directly above the client area, so half a menu row above the client top is the
    // bar's middle. x is 10 pixels in from the left.
    return {client.x + 10, client.y - GetSystemMetrics(SM_CYMENU) / 2};
  }
};

// A colour is dark when its channels sum to less than 288: RGB(96, 96, 95) counts, mid grey (128
// each) does not.
bool dark(COLORREF color) { return GetRValue(color) + GetGValue(color) + GetBValue(color) < 3 * 96; }

// Black pixels (the ink of a check mark) in the check-mark column of a pop-up's item.
int checkInk(HWND popup, int itemTop) {
  HDC dc = GetDC(popup);
  int ink = 0;
  // Only pure black pixels are counted, in a 16 x 18 area from itemTop. With 18-pixel rows, the
  // second item starts at 18.
  for (int y = itemTop; y < itemTop + 18; ++y)
    for (int x = 0; x < 16; ++x)
      if (GetPixel(dc, x, y) == RGB(0, 0, 0)) ++ink;
  ReleaseDC(popup, dc);
  return ink;
}

TEST(Menus, TemplateLoadsWithItsPopups) {
  HMENU bar = LoadMenuA(nullptr, "MAINMENU");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetMenuItemCount(bar), 1);
  char text[16];
  // "&File" has 5 characters counting the ampersand. The returned count leaves out the terminator.
  EXPECT_EQ(GetMenuStringA(bar, 0, text, sizeof text, MF_BYPOSITION), 5);
  EXPECT_STREQ(text, "&File");
  EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1));  // a pop-up has no command
  HMENU file = GetSubMenu(bar, 0);
  ASSERT_NE(file, nullptr);
  // For a pop-up item the high byte holds the submenu's item count (3), combined with MF_POPUP.
  EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), (3u << 8) | MF_POPUP);
  EXPECT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(GetMenuItemID(file, 0), kOpen);
  EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
  // MF_BYCOMMAND also searches the submenus, so the grayed Quit is found from the bar.
  EXPECT_EQ(GetMenuState(bar, IDM_QUIT, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));  // found in the submenu
  EXPECT_TRUE(DestroyMenu(bar));
  // Destroying the bar also destroys its submenus.
  EXPECT_FALSE(IsMenu(file));  // submenus go with their menu
  EXPECT_EQ(LoadMenuA(nullptr, "NOSUCHMENU"), nullptr);

  // A template in memory: the pop-up "A" holding "B" (7).
  const WORD words[] = {0, 0, MF_POPUP | MF_END, 'A', 0, MF_END, 7, 'B', 0};
  HMENU indirect = LoadMenuIndirectA(words);
  ASSERT_NE(indirect, nullptr);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(indirect, 0), 0), 7u);
  const WORD newer[] = {1, 4, 0, 0};
  // A template whose header the loader does not accept gives nullptr.
  EXPECT_EQ(LoadMenuIndirectA(newer), nullptr);
  DestroyMenu(indirect);
}

TEST(Menus, ItemsAreEditedByCommandOrPosition) {
  HMENU menu = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuA(menu, MF_STRING, 1, "One"));
  ASSERT_TRUE(AppendMenuA(menu, MF_STRING, 3, "Three"));
  // MF_BYCOMMAND with 3 inserts before the item whose id is 3, giving One, Two, Three.
  ASSERT_TRUE(InsertMenuA(menu, 3, MF_BYCOMMAND | MF_STRING, 2, "Two"));  // before the item with id 3
  // Position 99 is past the end, so the separator is appended at position 3.
  ASSERT_TRUE(InsertMenuA(menu, 99, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
  // No item has id 42, so the insert fails and the count stays 4.
  EXPECT_FALSE(InsertMenuA(menu, 42, MF_BYCOMMAND, 5, "Five"));
  ASSERT_EQ(GetMenuItemCount(menu), 4);
  EXPECT_EQ(GetMenuItemID(menu, 1), 2u);
  EXPECT_EQ(GetMenuState(menu, 3, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));

  // CheckMenuItem returns the previous state. For the missing id 9 it returns -1.
  EXPECT_EQ(CheckMenuItem(menu, 2, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_EQ(CheckMenuItem(menu, 2, MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  EXPECT_EQ(CheckMenuItem(menu, 9, MF_CHECKED), static_cast<DWORD>(-1));
  EXPECT_EQ(EnableMenuItem(menu, 0, MF_BYPOSITION | MF_GRAYED), MF_ENABLED);
  // Without MF_BYPOSITION, 1 is an id. Item 1 is "One", already grayed by position, so the
  // previous state returned is MF_GRAYED.
  EXPECT_EQ(EnableMenuItem(menu, 1, MF_GRAYED), MF_GRAYED);
  EXPECT_EQ(GetMenuState(menu, 1, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));

  // Among ids 1..3 only id 3 is checked, with the radio mark. The second call, by position 0..2,
  // checks "One" and clears id 3.
  ASSERT_TRUE(CheckMenuRadioItem(menu, 1, 3, 3, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuState(menu, 3, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED | MFT_RADIOCHECK));
  ASSERT_TRUE(CheckMenuRadioItem(menu, 0, 2, 0, MF_BYPOSITION));
  EXPECT_EQ(GetMenuState(menu, 3, MF_BYCOMMAND) & MF_CHECKED, 0u);

  // Id 2 becomes id 20 with a 13-character text. A 4-byte buffer holds 3 characters plus the
  // terminator, and a null buffer returns the full length.
  ASSERT_TRUE(ModifyMenuA(menu, 2, MF_BYCOMMAND | MF_STRING, 20, "Twenty\tCtrl+T"));
  char text[32];
  EXPECT_EQ(GetMenuStringA(menu, 20, text, 4, MF_BYCOMMAND), 3);
  EXPECT_STREQ(text, "Twe");
  EXPECT_EQ(GetMenuStringA(menu, 20, nullptr, 0, MF_BYCOMMAND), 13);

  HMENU sub = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "More"));
  EXPECT_EQ(GetSubMenu(menu, 4), sub);
  // RemoveMenu only detaches the submenu, while DeleteMenu below destroys it.
  EXPECT_TRUE(RemoveMenu(menu, 4, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(sub));  // removed, not destroyed
  ASSERT_TRUE(AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "More"));
  EXPECT_TRUE(DeleteMenu(menu, 4, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(sub));
  EXPECT_FALSE(DeleteMenu(menu, 77, MF_BYCOMMAND));
  EXPECT_TRUE(DestroyMenu(menu));
  // Destroying the menu a second time fails with ERROR_INVALID_MENU_HANDLE, and the stale handle
  // reports -1 items.
  EXPECT_FALSE(DestroyMenu(menu));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
  EXPECT_EQ(GetMenuItemCount(menu), -1);
}

TEST(Menus, BarTakesItsRowFromTheClientArea) {
  HWND window = CreateWindowExA(0, user32_tests::recordingClass(), "Bar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 240,
                                160, nullptr, nullptr, nullptr, nullptr);
  RECT before{}, after{};
  GetClientRect(window, &before);
  HMENU bar = LoadMenuA(nullptr, "MAINMENU");
  ASSERT_TRUE(SetMenu(window, bar));
  EXPECT_EQ(GetMenu(window), bar);
  GetClientRect(window, &after);
  // Setting the bar shrinks the client area by exactly one menu row.
  EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU));
  UpdateWindow(window);

  // The bar's text is drawn between the caption and the client area.
  POINT client{0, 0};
  ClientToScreen(window, &client);
  RECT outer{};
  GetWindowRect(window, &outer);
  HDC dc = GetWindowDC(window);
  int ink = 0;
  // In window coordinates the bar row runs from one menu row above the client top down to the
  // client top. More than 10 dark pixels in its first 40 columns means "&File" was drawn.
  for (int y = client.y - outer.top - GetSystemMetrics(SM_CYMENU); y < client.y - outer.top; ++y)
    for (int x = 0; x < 40; ++x) ink += dark(GetPixel(dc, x, y));
  ReleaseDC(window, dc);
  EXPECT_GT(ink, 10);
  EXPECT_TRUE(DrawMenuBar(window));
  DestroyWindow(window);
  // A window's menu is destroyed along with the window.
  EXPECT_FALSE(IsMenu(bar));  // the window's menu goes with it
}

TEST(Menus, TopLevelWindowTakesItsClassMenu) {
  WNDCLASSEXA description{};
  description.cbSize = sizeof description;
  description.lpfnWndProc = DefWindowProcA;
  description.lpszClassName = "WithClassMenu";
  description.lpszMenuName = "MAINMENU";
  ASSERT_NE(RegisterClassExA(&description), 0);
  HWND top =
      CreateWindowExA(0, "WithClassMenu", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
  HMENU bar = GetMenu(top);
  EXPECT_EQ(GetMenuItemCount(bar), 1);
  HWND child = CreateWindowExA(0, "WithClassMenu", "", WS_CHILD, 0, 0, 20, 10, top, reinterpret_cast<HMENU>(7), nullptr,
                               nullptr);
  // A top-level window of the class gets the class menu. For a child, the menu argument is its id
  // instead.
  EXPECT_EQ(GetDlgCtrlID(child), 7);  // a child's menu slot is its id
  DestroyWindow(top);
  EXPECT_FALSE(IsMenu(bar));
  // The class is unregistered only after its windows are destroyed.
  UnregisterClassA("WithClassMenu", nullptr);
}

TEST(Menus, DialogTemplateAttachesItsMenu) {
  // A dialog template (client 100 x 40 dialog units) naming the fixture's menu.
  std::vector<WORD> words = {LOWORD(WS_POPUP | WS_CAPTION), HIWORD(WS_POPUP | WS_CAPTION), 0, 0, 0, 0, 0, 100, 40};
  for (const char *c = "MAINMENU"; *c; ++c) words.push_back(static_cast<WORD>(*c));
  words.insert(words.end(), {0, 0, 'M', 0});
  HWND dialog =
      CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(words.data()), nullptr, nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  HMENU bar = GetMenu(dialog);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetMenuItemCount(bar), 1);
  RECT mapped{0, 0, 100, 40}, client{};
  MapDialogRect(dialog, &mapped);
  GetClientRect(dialog, &client);
  // The client height equals the template's 40 dialog units. The bar makes the window taller
  // instead of taking rows from the client area.
  EXPECT_EQ(client.bottom, mapped.bottom);  // the bar is added to the window, not taken from the template
  DestroyWindow(dialog);
}

TEST(Menus, CheckMarkFollowsCheckMenuItem) {
  MenuWindow owner;
  // Checked, unchecked, then checked again shows the mark both appearing and disappearing.
  for (UINT state : {MF_CHECKED, MF_UNCHECKED, MF_CHECKED}) {
    CheckMenuItem(owner.file, kVerbose, state);
    // Alt, then the File mnemonic, opens the File pop-up.
    owner.press({VK_MENU, 'F'});
    HWND popup = openPopup();
    ASSERT_NE(popup, nullptr);
    const int ink = checkInk(popup, 18);  // the second item
    if (state == MF_CHECKED)
      EXPECT_GT(ink, 8);
    else
      EXPECT_EQ(ink, 0);
    EXPECT_EQ(checkInk(popup, 0), 0);  // "Open" is never checked
    // The first Escape closes the pop-up and the second leaves the bar.
    owner.press({VK_ESCAPE, VK_ESCAPE});
    EXPECT_EQ(openPopup(), nullptr);
  }
}

TEST(Menus, InitMenuPopupComesBeforeThePopupShows) {
  MenuWindow owner;
  // The owner prepares the items as the program does: it checks one.
  onInitMenuPopup = [](HMENU popup) { CheckMenuItem(popup, kVerbose, MF_CHECKED); };
  owner.press({VK_MENU, VK_DOWN});
  HWND popup = openPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_GT(checkInk(popup, 18), 8);
  owner.press({VK_ESCAPE, VK_ESCAPE});

  // The exact order is required. popupShown is false for every message, so WM_INITMENUPOPUP
  // arrives before the pop-up is visible and WM_EXITMENULOOP after it closes.
  const std::vector<UINT> expected = {WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_EXITMENULOOP};
  ASSERT_EQ(menuMessages.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(menuMessages[i].message, expected[i]) << i;
    EXPECT_FALSE(menuMessages[i].popupShown) << i;
  }
  EXPECT_EQ(menuMessages[1].wParam, reinterpret_cast<WPARAM>(GetMenu(owner.window)));
  EXPECT_EQ(menuMessages[2].wParam, reinterpret_cast<WPARAM>(owner.file));
  // The low word of lParam is the pop-up's position on the bar. A nonzero high word would mean the
  // system menu.
  EXPECT_EQ(menuMessages[2].lParam, 0);  // position 0 on the bar, not the system menu
}

TEST(Menus, CommandArrivesByMouseKeyboardAndAgent) {
  struct Way {
    const char *name;
    std::function<bool(const MenuWindow &)> choose;
  };
  // Each way runs in a fresh MenuWindow, so its transcript and messages hold only its own choice.
  const Way ways[] = {
      {"mouse",
       [](const MenuWindow &owner) {
         const POINT at = owner.fileOnBar();
         EXPECT_EQ(SendMessageA(owner.window, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)), HTMENU);
         // A non-client press with HTMENU opens File. The click at (30, 9) is the middle of its
         // first item, Open.
         SendMessageA(owner.window, WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(at.x, at.y));
         HWND popup = openPopup();
         return popup != nullptr && winlayer::agent::clickAt(popup, 30, 9);
       }},
      {"keyboard: Alt, arrows and Enter",
       [](const MenuWindow &owner) {
         // Down opens File on Open, the next Down moves to Verbose, Up returns to Open, and Enter
         // chooses it.
         owner.press({VK_MENU, VK_DOWN, VK_DOWN, VK_UP, VK_RETURN});
         return true;
       }},
      {"keyboard: F10 and mnemonics",
       [](const MenuWindow &owner) {
         // F10 enters the bar, 'F' opens File and 'O' chooses Open.
         owner.press({VK_F10, 'F', 'O'});
         return true;
       }},
      {"keyboard: posted key messages",
       [](const MenuWindow &owner) {
         // Alt posted as a press and release enters the bar, Down opens File, and a key-down of
         // Enter chooses the first item.
         owner.post({{WM_SYSKEYDOWN, VK_MENU},
                     {WM_SYSKEYUP, VK_MENU},
                     {WM_KEYDOWN, VK_DOWN},
                     {WM_KEYUP, VK_DOWN},
                     {WM_KEYDOWN, VK_RETURN}});
         return true;
       }},
      {"agent by path",
       [](const MenuWindow &owner) {
         // The path is given as "file", yet the transcript shows "File > Open".
         return winlayer::agent::chooseMenuItem(owner.window, {"file", "Open"});
       }},
      {"agent by id", [](const MenuWindow &owner) { return winlayer::agent::chooseMenuCommand(owner.window, kOpen); }},
  };
  for (const Way &way : ways) {
    MenuWindow owner;
    ASSERT_TRUE(way.choose(owner)) << way.name;
    // Whichever way is used, there must be exactly one command, kOpen, the pop-up must be closed,
    // and the agent's last transcript entry must report the choice.
    EXPECT_EQ(commands(), std::vector<UINT>{kOpen}) << way.name;
    EXPECT_EQ(openPopup(), nullptr) << way.name;
    const auto transcript = winlayer::agent::transcript();
    ASSERT_FALSE(transcript.empty()) << way.name;
    EXPECT_EQ(transcript.back().kind, "Menu");
    EXPECT_EQ(transcript.back().text, "File > Open") << way.name;
    EXPECT_EQ(transcript.back().answer, "chosen");
  }
}

TEST(Menus, GrayedItemCannotBeChosen) {
  MenuWindow owner;
  // The three refusals are a grayed item by path, the same item by id, and a name that does not
  // exist. Each adds one transcript entry.
  EXPECT_FALSE(winlayer::agent::chooseMenuItem(owner.window, {"File", "Quit"}));
  EXPECT_FALSE(winlayer::agent::chooseMenuCommand(owner.window, IDM_QUIT));
  EXPECT_FALSE(winlayer::agent::chooseMenuItem(owner.window, {"File", "Nothing"}));
  const auto transcript = winlayer::agent::transcript();
  ASSERT_EQ(transcript.size(), 3u);
  EXPECT_EQ(transcript[0].text, "File > Quit");
  EXPECT_EQ(transcript[0].answer, "refused: grayed");
  EXPECT_EQ(transcript[2].answer, "refused: no such item");
  EXPECT_EQ(openPopup(), nullptr);

  // By keyboard the grayed item's letter does nothing and the menu stays open.
  owner.press({VK_MENU, 'F', 'Q'});
  EXPECT_NE(openPopup(), nullptr);
  // It is drawn grey, where an enabled item is black (text edges are smoothed: shades count).
  auto textInk = [](HWND popup, int itemTop, int low, int high) {
    HDC dc = GetDC(popup);
    int count = 0;
    for (int y = itemTop; y < itemTop + 18; ++y)
      for (int x = 18; x < 100; ++x) {
        const COLORREF color = GetPixel(dc, x, y);
        const int channels[] = {GetRValue(color), GetGValue(color), GetBValue(color)};
        bool inside = true;
        for (int channel : channels) inside = inside && channel >= low && channel <= high;
        count += inside;
      }
    ReleaseDC(popup, dc);
    return count;
  };
  // Item tops: Open at 0, Verbose at 18, then the 8-pixel separator, so Quit starts at 44.
  const int quitTop = 18 + 18 + 8, verboseTop = 18;
  // Quit's text has pixels in the 112..144 grey band on every channel and none in the dark 0..63
  // band, while Verbose does have dark pixels.
  EXPECT_GT(textInk(openPopup(), quitTop, 112, 144), 10);  // COLOR_GRAYTEXT
  EXPECT_EQ(textInk(openPopup(), quitTop, 0, 63), 0);
  EXPECT_GT(textInk(openPopup(), verboseTop, 0, 63), 10);
  // By mouse neither: the fourth item ("Quit", below the separator).
  HWND popup = openPopup();
  // The click lands in the middle of Quit (44 + 9) and leaves the pop-up open.
  winlayer::agent::clickAt(popup, 30, 18 + 18 + 8 + 9);
  EXPECT_NE(openPopup(), nullptr);
  owner.press({VK_ESCAPE, VK_ESCAPE});
  EXPECT_TRUE(commands().empty());
}

TEST(Menus, ClickElsewhereOrAltClosesTheMenu) {
  MenuWindow owner;
  // Alt followed by Enter opens the File pop-up. A click in the client area then closes it.
  owner.press({VK_MENU, VK_RETURN});
  ASSERT_NE(openPopup(), nullptr);
  winlayer::agent::clickAt(owner.window, 100, 100);
  EXPECT_EQ(openPopup(), nullptr);

  // Alt opens on release; pressed again it closes, and that release opens nothing.
  owner.post({{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYUP, VK_MENU}, {WM_KEYDOWN, VK_RETURN}});
  ASSERT_NE(openPopup(), nullptr);
  // The second Alt press and release ends menu mode, so the 'F' that follows opens nothing.
  owner.post({{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYUP, VK_MENU}, {WM_KEYDOWN, 'F'}});
  EXPECT_EQ(openPopup(), nullptr);
  EXPECT_TRUE(commands().empty());
}

TEST(Menus, TrackPopupMenuReturnsTheChoice) {
  struct Case {
    std::vector<WPARAM> keys;
    UINT expected;
  };
  // Down, Down, Enter: the first Down selects One, the second skips the separator to Two. 'T' is
  // Two's mnemonic, since Three's is 'h'. Escape gives 0. Down, Enter gives One.
  const Case cases[] = {{{VK_DOWN, VK_DOWN, VK_RETURN}, 2}, {{'T'}, 2}, {{VK_ESCAPE}, 0}, {{VK_DOWN, VK_RETURN}, 1}};
  MenuWindow owner;
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 1, "&One");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, 2, "&Two");
  AppendMenuA(menu, MF_STRING | MF_GRAYED, 3, "T&hree");
  for (const Case &c : cases) {
    menuMessages.clear();
    // A person at the keyboard once the pop-up shows.
    std::thread person([&] {
      // Waits up to 400 x 5 ms for the pop-up, then posts the keys. TrackPopupMenu runs its own
      // loop on the test thread and reads them from the owner's queue.
      for (int i = 0; i < 400 && !popupShown(); ++i) Sleep(5);
      for (WPARAM key : c.keys) PostMessageA(owner.window, WM_KEYDOWN, key, 0);
    });
    // With TPM_RETURNCMD the call returns the chosen id, or 0 when nothing is chosen.
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 60, 0, owner.window, nullptr));
    person.join();
    EXPECT_EQ(chosen, c.expected);
    EXPECT_EQ(openPopup(), nullptr);
    EXPECT_TRUE(commands().empty());  // TPM_RETURNCMD sends none
  }
  // Without TPM_RETURNCMD the choice is posted as WM_COMMAND.
  std::thread person([&] {
    for (int i = 0; i < 400 && !popupShown(); ++i) Sleep(5);
    PostMessageA(owner.window, WM_KEYDOWN, 'O', 0);
  });
  // Without TPM_RETURNCMD the call returns nonzero and the WM_COMMAND is posted. The drain
  // dispatches it to MenuOwner, so commands() sees id 1 from the 'O' mnemonic of "&One".
  EXPECT_TRUE(TrackPopupMenu(menu, 0, 50, 60, 0, owner.window, nullptr));
  person.join();
  user32_tests::drainMessages();
  EXPECT_EQ(commands(), std::vector<UINT>{1});
  // A pop-up tracked on its own has no bar title, so the transcript records only "One".
  EXPECT_EQ(winlayer::agent::transcript().back().text, "One");
  DestroyMenu(menu);
}

}  // namespace
