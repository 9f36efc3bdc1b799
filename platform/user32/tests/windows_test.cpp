// Classes and windows: registration and its failures, the messages of a
// window tree's life in their order, relations and geometry.
#include <winlayer/screen.h>

#include "window_test_support.h"

namespace {

using namespace user32_tests;

// Leaves everything to DefWindowProcA, so WM_NCCREATE and WM_CREATE let creation go through.
LRESULT CALLBACK PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// A minimal class with no style, no extra bytes and no background.
WNDCLASSEXA describe(const char *name, HINSTANCE instance) {
  WNDCLASSEXA description{};
  description.cbSize = sizeof description;
  description.lpfnWndProc = PlainProcedure;
  description.hInstance = instance;
  description.lpszClassName = name;
  return description;
}

TEST(Classes, RegistrationAndItsFailures) {
  HINSTANCE self = GetModuleHandleA(nullptr);
  // Used only as the instance half of a class key, so that "Twice" can be registered a second
  // time.
  HINSTANCE other = reinterpret_cast<HINSTANCE>(0x5000);
  WNDCLASSEXA first = describe("Twice", self);
  ASSERT_NE(RegisterClassExA(&first), 0);
  // Clearing first means the check below sees the error of this failing call only.
  SetLastError(0);
  EXPECT_EQ(RegisterClassExA(&first), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  WNDCLASSEXA elsewhere = describe("Twice", other);  // another module may use the name
  EXPECT_NE(RegisterClassExA(&elsewhere), 0);
  WNDCLASSEXA narrow = describe("Narrow", self);
  // A smaller cbSize that is also accepted. 12 matches neither size, so that registration fails
  // with ERROR_INVALID_PARAMETER.
  narrow.cbSize = WNDCLASSEX_SIZE32;
  EXPECT_NE(RegisterClassExA(&narrow), 0);
  WNDCLASSEXA wrongSize = describe("WrongSize", self);
  wrongSize.cbSize = 12;
  EXPECT_EQ(RegisterClassExA(&wrongSize), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  HWND window = CreateWindowExA(0, "Twice", "t", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, self, nullptr);
  ASSERT_NE(window, nullptr);
  // A class with a live window cannot be unregistered. DestroyWindow drops the class's window
  // count, and then unregistering works.
  EXPECT_FALSE(UnregisterClassA("Twice", self));  // still has a window
  DestroyWindow(window);
  EXPECT_TRUE(UnregisterClassA("Twice", self));
  EXPECT_TRUE(UnregisterClassA("Twice", other));
  EXPECT_TRUE(UnregisterClassA("Narrow", self));
  // Both registrations of "Twice" are gone now, so a third unregister fails.
  EXPECT_FALSE(UnregisterClassA("Twice", self));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
  EXPECT_EQ(CreateWindowExA(0, "Twice", "t", 0, 0, 0, 1, 1, nullptr, nullptr, self, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST(Windows, TreeLifeSendsMessagesInOrder) {
  // Empties what earlier tests left, so the recording begins with this parent's WM_NCCREATE.
  drainMessages();
  takeSeen();
  HWND parent = CreateWindowExA(0, recordingClass(), "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200,
                                nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  HWND child = CreateWindowExA(0, recordingClass(), "Child", WS_CHILD | WS_VISIBLE, 5, 5, 50, 20, parent,
                               reinterpret_cast<HMENU>(7), nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  // The parent's creation messages come first. Its WS_VISIBLE then brings the show, activation and
  // focus messages. The child's WM_PARENTNOTIFY falls between its WM_MOVE and its WM_SHOWWINDOW.
  // Paint and text messages are left out by recorded().
  const std::vector<Seen> created = {
      {parent, WM_NCCREATE}, {parent, WM_NCCALCSIZE}, {parent, WM_CREATE},       {parent, WM_SIZE},
      {parent, WM_MOVE},     {parent, WM_SHOWWINDOW}, {parent, WM_NCACTIVATE},   {parent, WM_ACTIVATE},
      {parent, WM_SETFOCUS}, {child, WM_NCCREATE},    {child, WM_NCCALCSIZE},    {child, WM_CREATE},
      {child, WM_SIZE},      {child, WM_MOVE},        {parent, WM_PARENTNOTIFY}, {child, WM_SHOWWINDOW},
  };
  EXPECT_EQ(takeSeen(), created);

  ASSERT_TRUE(DestroyWindow(parent));
  // WM_DESTROY goes top-down and WM_NCDESTROY bottom-up. No WM_SHOWWINDOW appears, because
  // DestroyWindow hides without one.
  const std::vector<Seen> destroyed = {
      {parent, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
  EXPECT_EQ(takeSeen(), destroyed);
  EXPECT_FALSE(IsWindow(parent));
  EXPECT_FALSE(IsWindow(child));
  // The focus was in the parent, and destroying it leaves no focus.
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST(Windows, RelationsAndIds) {
  HWND top =
      CreateWindowExA(0, recordingClass(), "Top", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  HWND a =
      CreateWindowExA(0, "Button", "A", WS_CHILD, 0, 0, 10, 10, top, reinterpret_cast<HMENU>(11), nullptr, nullptr);
  HWND b =
      CreateWindowExA(0, "Static", "B", WS_CHILD, 0, 0, 10, 10, top, reinterpret_cast<HMENU>(12), nullptr, nullptr);
  // The popup is created with child `a` as its parent. Without WS_CHILD it becomes top-level, and
  // its owner is the top-level window above `a`.
  HWND popup = CreateWindowExA(0, recordingClass(), "Owned", WS_POPUP, 0, 0, 10, 10, a, nullptr, nullptr, nullptr);
  ASSERT_TRUE(a && b && popup);
  EXPECT_EQ(GetParent(a), top);
  EXPECT_EQ(GetParent(top), nullptr);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), top);  // owners are top-level windows
  // For a WS_POPUP window, GetParent gives the owner.
  EXPECT_EQ(GetParent(popup), top);
  // A null handle fails the lookup, which sets ERROR_INVALID_WINDOW_HANDLE.
  EXPECT_EQ(GetWindow(nullptr, GW_OWNER), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  // Children keep their creation order: `a`, then `b`, and nothing after `b`.
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(GetDlgItem(top, 12), b);
  EXPECT_EQ(GetDlgCtrlID(b), 12);
  EXPECT_TRUE(IsChild(top, b));
  // The popup is among the top-level windows, not among top's children, so no parent chain leads
  // from it to top.
  EXPECT_FALSE(IsChild(top, popup));
  DestroyWindow(top);  // takes the owned pop-up along
  EXPECT_FALSE(IsWindow(popup));
}

TEST(Windows, GeometryFollowsStylesAndTheScreen) {
  // The work area is 738 high, 30 less than the screen.
  winlayer::screen::configure(1024, 768, 24);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.right, 1024);
  EXPECT_EQ(work.bottom, 738);

  HWND framed = CreateWindowExA(0, recordingClass(), "Framed", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  RECT outer{}, client{};
  GetWindowRect(framed, &outer);
  GetClientRect(framed, &client);
  // CW_USEDEFAULT takes three quarters of the screen: 1024 * 3 / 4 = 768 and 768 * 3 / 4 = 576.
  EXPECT_EQ(outer.right - outer.left, 768);
  EXPECT_EQ(outer.bottom - outer.top, 576);
  const int frame = GetSystemMetrics(SM_CXFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
  // The client area is the outer size less a frame on each side, and less the caption at the top.
  EXPECT_EQ(client.right, 768 - 2 * frame);
  EXPECT_EQ(client.bottom, 576 - 2 * frame - caption);

  HWND child = CreateWindowExA(0, recordingClass(), "", WS_CHILD, 10, 20, 30, 40, framed, nullptr, nullptr, nullptr);
  // Discards the child's creation messages, so only MoveWindow's messages are compared.
  takeSeen();
  ASSERT_TRUE(MoveWindow(child, 15, 25, 35, 45, TRUE));
  const std::vector<Seen> moved = {{child, WM_SIZE}, {child, WM_MOVE}};
  EXPECT_EQ(takeSeen(), moved);
  RECT placed{};
  GetWindowRect(child, &placed);
  POINT origin{0, 0};
  ClientToScreen(framed, &origin);
  // The child's rectangle is kept in the parent's client coordinates, so screen position minus the
  // client origin gives back the 15, 25 that was asked for.
  EXPECT_EQ(placed.left - origin.x, 15);
  EXPECT_EQ(placed.top - origin.y, 25);
  EXPECT_EQ(placed.right - placed.left, 35);
  DestroyWindow(framed);
}

TEST(Windows, TextAndWindowLongs) {
  HWND window =
      CreateWindowExA(0, recordingClass(), "Hello", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  char buffer[4];
  // "Hello" in a 4-byte buffer becomes "Hel" plus the terminator, and the count excludes the
  // terminator.
  EXPECT_EQ(GetWindowTextA(window, buffer, sizeof buffer), 3);  // cut to fit, still terminated
  EXPECT_STREQ(buffer, "Hel");
  EXPECT_TRUE(SetWindowTextA(window, "Bye"));
  EXPECT_EQ(GetWindowTextLengthA(window), 3);
  // SetWindowLongPtrA returns the previous value, which is 0 for a new window.
  EXPECT_EQ(SetWindowLongPtrA(window, GWLP_USERDATA, 1234), 0);
  EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), 1234);
  // The recording class asks for 16 extra bytes per window, and offset 8 lies inside them.
  EXPECT_EQ(SetWindowLongPtrA(window, 8, 99), 0);  // the class's 16 extra bytes
  EXPECT_EQ(GetWindowLongPtrA(window, 8), 99);
  // An offset at the end of the extra bytes is refused, returning 0 and the error checked below.
  EXPECT_EQ(GetWindowLongPtrA(window, 16), 0);  // past them
  EXPECT_EQ(GetLastError(), 1413u);
  // EnableWindow returns whether the window was disabled before the call: FALSE here, and TRUE
  // when it is enabled again.
  EXPECT_TRUE(EnableWindow(window, FALSE) == FALSE);
  EXPECT_FALSE(IsWindowEnabled(window));
  EXPECT_TRUE(EnableWindow(window, TRUE));
  DestroyWindow(window);
  // After destruction the handle is no longer in the table, so text calls fail with
  // ERROR_INVALID_WINDOW_HANDLE.
  EXPECT_EQ(GetWindowTextA(window, buffer, sizeof buffer), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace
