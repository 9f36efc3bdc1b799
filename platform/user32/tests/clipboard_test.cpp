// The clipboard: opening, ownership of the data handles, one holder at a
// time, and cut, copy and paste between the edit controls by message and by
// the keys a person presses.
#include <gtest/gtest.h>
#include <winlayer/agent.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <thread>
#include <utility>

namespace {

// The block is movable and sized to include the terminating zero. It belongs to the caller until
// it is handed to SetClipboardData.
HGLOBAL textBlock(const char *text) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
  std::memcpy(GlobalLock(memory), text, std::strlen(text) + 1);
  GlobalUnlock(memory);
  return memory;
}

std::string clipboardText() {
  std::string text;
  // "<busy>" sets a clipboard that another holder has open apart from one that holds no text,
  // which gives an empty string.
  if (!OpenClipboard(nullptr)) return "<busy>";
  if (HANDLE memory = GetClipboardData(CF_TEXT)) {
    text = static_cast<const char *>(GlobalLock(memory));
    GlobalUnlock(memory);
  }
  CloseClipboard();
  return text;
}

void putOnClipboard(const char *text) {
  // This assertion only ends the helper, not the test that called it.
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Emptying before setting drops whatever the clipboard held before, so only this text is
  // offered.
  EmptyClipboard();
  SetClipboardData(CF_TEXT, textBlock(text));
  CloseClipboard();
}

TEST(Clipboard, HoldsTheDataItIsGivenUntilReplacedOrEmptied) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(CountClipboardFormats(), 0);
  HGLOBAL first = textBlock("first");
  // SetClipboardData hands back the handle it was given.
  EXPECT_EQ(SetClipboardData(CF_TEXT, first), first);
  HGLOBAL second = textBlock("second");
  SetClipboardData(CF_TEXT, second);
  // After a second block is set for the same format, the first one has been freed, so its size
  // reads 0.
  EXPECT_EQ(GlobalSize(first), 0u);  // the clipboard freed what it owned
  EXPECT_EQ(GetClipboardData(CF_TEXT), second);
  EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(CountClipboardFormats(), 1);

  // Held open here, another thread can neither open nor read it.
  std::thread([] {
    EXPECT_FALSE(OpenClipboard(nullptr));
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_FALSE(CloseClipboard());
  }).join();
  ASSERT_TRUE(CloseClipboard());
  // A second close fails because the clipboard is no longer open.
  EXPECT_FALSE(CloseClipboard());
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);  // reading needs it open
  // The data outlives the close and can be read from any thread that opens the clipboard.
  std::thread([] { EXPECT_EQ(clipboardText(), "second"); }).join();

  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(GlobalSize(second), 0u);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  // EmptyClipboard fails when the clipboard is not open.
  EXPECT_FALSE(EmptyClipboard());  // closed
}

// Each test gets a dialog-class parent holding a single-line edit (id 101) and a multi-line edit
// (id 102).
class EditClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    parent = CreateWindowExA(0, "#32770", "Editing", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                             nullptr, nullptr, nullptr);
    single = make("Edit", ES_AUTOHSCROLL, 10, 101);
    multi = make("Edit", ES_MULTILINE | ES_AUTOVSCROLL, 40, 102);
  }
  void TearDown() override {
    DestroyWindow(parent);
    // What the clipboard holds lives until it is emptied.
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
  }
  HWND make(const char *className, DWORD style, int y, int id) {
    HWND control = CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, y, 200, 24, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    EXPECT_NE(control, nullptr);
    return control;
  }
  // Focuses the control and selects [from, to) before the keys are typed.
  void typeAt(HWND control, int from, int to, const std::string &keys) {
    SetFocus(control);
    SendMessageA(control, EM_SETSEL, from, to);
    ASSERT_TRUE(winlayer::agent::type(control, keys));
  }
  HWND parent = nullptr, single = nullptr, multi = nullptr;
};

TEST_F(EditClipboard, CopiesCutsAndPastesBetweenEdits) {
  SetWindowTextA(single, "hello world");
  // The range [6, 11) of "hello world" is "world".
  typeAt(single, 6, 11, "\x03");  // Ctrl+C
  EXPECT_EQ(clipboardText(), "world");
  SetWindowTextA(multi, "line one\r\n");
  // Offset 10 is the end of "line one\r\n" (8 characters plus 2), so both pastes land on the
  // second line.
  typeAt(multi, 10, 10, "\x16\x16");  // Ctrl+V twice
  EXPECT_EQ(winlayer::agent::text(multi), "line one\r\nworldworld");

  // The range [0, 4) cuts "line" and leaves " one\r\n…".
  typeAt(multi, 0, 4, "\x18");  // Ctrl+X
  EXPECT_EQ(clipboardText(), "line");
  EXPECT_EQ(winlayer::agent::text(multi), " one\r\nworldworld");

  // A single line takes what stands before the first line break.
  putOnClipboard("first\r\nsecond");
  // An end of -1 selects through to the end of the text.
  SendMessageA(single, EM_SETSEL, 0, -1);
  SendMessageA(single, WM_PASTE, 0, 0);
  EXPECT_EQ(winlayer::agent::text(single), "first");
  SendMessageA(multi, EM_SETSEL, 0, -1);
  SendMessageA(multi, WM_PASTE, 0, 0);
  EXPECT_EQ(winlayer::agent::text(multi), "first\r\nsecond");
  EXPECT_EQ(SendMessageA(multi, EM_GETLINECOUNT, 0, 0), 2);
  // The range [0, 7) covers "first\r\n" (5 plus 2), which leaves "second".
  SendMessageA(multi, EM_SETSEL, 0, 7);
  SendMessageA(multi, WM_CLEAR, 0, 0);
  EXPECT_EQ(winlayer::agent::text(multi), "second");
  EXPECT_EQ(clipboardText(), "first\r\nsecond");  // clearing leaves the clipboard alone
}

std::pair<int, int> selectionOf(HWND control) {
  DWORD from = 0, to = 0;
  SendMessageA(control, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  return {static_cast<int>(from), static_cast<int>(to)};
}

TEST_F(EditClipboard, ShiftedKeysSelectAndTheOlderClipboardKeysWork) {
  using winlayer::agent::pressKeyWith;
  SetWindowTextA(single, "hello world");
  SetFocus(single);
  SendMessageA(single, EM_SETSEL, 0, 0);
  // Five Shift+Right presses from the start select [0, 5), which is "hello". Shift+End then
  // stretches the selection to 11, the full length, and Shift+Insert replaces all of it with the
  // copied "hello".
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(pressKeyWith(single, VK_SHIFT, VK_RIGHT));
  EXPECT_EQ(selectionOf(single), std::make_pair(0, 5));
  pressKeyWith(single, VK_CONTROL, VK_INSERT);
  EXPECT_EQ(clipboardText(), "hello");
  pressKeyWith(single, VK_SHIFT, VK_END);
  EXPECT_EQ(selectionOf(single), std::make_pair(0, 11));
  pressKeyWith(single, VK_SHIFT, VK_INSERT);
  EXPECT_EQ(winlayer::agent::text(single), "hello");
  ASSERT_TRUE(winlayer::agent::pressKey(single, VK_HOME));  // without Shift the selection collapses
  EXPECT_EQ(selectionOf(single), std::make_pair(0, 0));

  // The lines start at offsets 0, 4 and 8. Two Shift+Down presses from column 1 end at column 1 of
  // the third line, offset 9; Shift+Delete cuts that range and leaves "af".
  SetWindowTextA(multi, "ab\r\ncd\r\nef");
  SetFocus(multi);
  SendMessageA(multi, EM_SETSEL, 1, 1);
  pressKeyWith(multi, VK_SHIFT, VK_DOWN);
  pressKeyWith(multi, VK_SHIFT, VK_DOWN);
  EXPECT_EQ(selectionOf(multi), std::make_pair(1, 9));
  pressKeyWith(multi, VK_SHIFT, VK_DELETE);
  EXPECT_EQ(clipboardText(), "b\r\ncd\r\ne");
  EXPECT_EQ(winlayer::agent::text(multi), "af");
}

TEST_F(EditClipboard, DraggingOrShiftClickingSelects) {
  for (HWND control : {single, multi}) {
    SetWindowTextA(control, "a fairly long line of text");
    // The exact end of a drag depends on the font's widths, so only its start and a lower bound
    // are checked.
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 5));
    SendMessageA(control, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 5));
    SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(60, 5));
    const auto dragged = selectionOf(control);
    EXPECT_EQ(dragged.first, 0);
    EXPECT_GT(dragged.second, 3);
    // A move without the button down changes nothing; Shift+click moves the far end.
    SendMessageA(control, WM_MOUSEMOVE, 0, MAKELPARAM(150, 5));
    EXPECT_EQ(selectionOf(control), dragged);
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(150, 5));
    SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(150, 5));
    const auto extended = selectionOf(control);
    EXPECT_EQ(extended.first, 0);
    EXPECT_GT(extended.second, dragged.second);
  }
}

TEST_F(EditClipboard, ReadOnlyAndPasswordFieldsKeepTheirRules) {
  HWND password = make("Edit", ES_PASSWORD, 70, 103);
  HWND readOnly = make("Edit", ES_READONLY, 100, 104);
  SetWindowTextA(password, "secret");
  SetWindowTextA(readOnly, "shown");
  putOnClipboard("kept");
  // The cases run in order, and each one depends on what the one before left on the clipboard.
  // Copy and cut from a password field change nothing. A read-only field refuses the paste, and
  // its cut copies without removing anything. The last case pastes the "shown" that this left.
  struct Case {
    HWND control;
    UINT message;
    const char *text;
    const char *clipboard;
  } cases[] = {{password, WM_COPY, "secret", "kept"},
               {password, WM_CUT, "secret", "kept"},
               {readOnly, WM_PASTE, "shown", "kept"},
               {readOnly, WM_CUT, "shown", "shown"},
               {password, WM_PASTE, "shown", "shown"}};
  for (const Case &c : cases) {
    SendMessageA(c.control, EM_SETSEL, 0, -1);
    SendMessageA(c.control, c.message, 0, 0);
    EXPECT_EQ(winlayer::agent::text(c.control), c.text) << c.message;
    EXPECT_EQ(clipboardText(), c.clipboard) << c.message;
  }
}

TEST_F(EditClipboard, ComboBoxEditFieldPastes) {
  HWND combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 10, 130, 200, 100, parent,
                               reinterpret_cast<HMENU>(105), nullptr, nullptr);
  putOnClipboard("Canada");
  SendMessageA(combo, WM_PASTE, 0, 0);
  EXPECT_EQ(winlayer::agent::text(combo), "Canada");
  // MAKELPARAM(0, 3) selects the first three characters of the edit field, "Can".
  SendMessageA(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, 3));
  SendMessageA(combo, WM_COPY, 0, 0);
  EXPECT_EQ(clipboardText(), "Can");
}

}  // namespace
