// Compiled resources of the test executable: lookup by name and number,
// failures with the platform's error codes, and the images they hold.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

#include "fixture.h"

namespace {

// Each case must resolve in the executable's own resources to data that loads, locks and has a
// nonzero size. The cases cover a name in upper and in lower case, a number passed through
// MAKEINTRESOURCEA, a number written as a string with a leading '#', and the menu, bitmap and
// icon-group types.
TEST(Resources, FoundByNameNumberAndHashForm) {
  HMODULE self = GetModuleHandleA(nullptr);
  struct Case {
    LPCSTR name;
    LPCSTR type;
  } cases[] = {
      {"SETTINGS", RT_DIALOG},    {"settings", RT_DIALOG}, {MAKEINTRESOURCEA(IDD_NUMBERED), RT_DIALOG},
      {"#300", RT_DIALOG},        {"MAINMENU", RT_MENU},   {MAKEINTRESOURCEA(IDB_SWATCH), RT_BITMAP},
      {"APPICON", RT_GROUP_ICON},
  };
  // ASSERT_NE stops the test at the first case that is not found, so the later calls never receive
  // a null HRSRC.
  for (const Case &c : cases) {
    HRSRC found = FindResourceA(self, c.name, c.type);
    ASSERT_NE(found, nullptr);
    EXPECT_NE(LockResource(LoadResource(self, found)), nullptr);
    EXPECT_GT(SizeofResource(self, found), 0u);
    // A null module must give back the very same HRSRC handle that the executable's own module
    // handle gave.
    EXPECT_EQ(FindResourceA(nullptr, c.name, c.type), found);  // no module means the executable
  }
}

// Each failing lookup is checked right after its call, because GetLastError reports only the most
// recent failure. Clearing the code first ensures that the first expected code comes from this
// lookup.
TEST(Resources, MissingOnesFailWithTheErrorCode) {
  HMODULE self = GetModuleHandleA(nullptr);
  SetLastError(0);
  EXPECT_EQ(FindResourceA(self, "NOSUCHDIALOG", RT_DIALOG), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  // "SETTINGS" exists as a dialog, so asking for it as RT_RCDATA fails on the type. That failure
  // must give a code distinct from the one for an unknown name.
  EXPECT_EQ(FindResourceA(self, "SETTINGS", RT_RCDATA), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
  EXPECT_EQ(LoadBitmapA(self, "NOSUCHBITMAP"), nullptr);
  EXPECT_EQ(LoadIconA(self, "NOSUCHICON"), nullptr);
  EXPECT_EQ(LoadCursorA(self, IDC_ARROW), nullptr);  // a module without that cursor
  // A null resource handle gives a size of 0.
  EXPECT_EQ(SizeofResource(self, nullptr), 0u);
}

// Reads the raw template as little-endian 16-bit words and checks the extended dialog header.
// Version and signature sit at offsets 0 and 2, the style DWORD at 12, then the control count, x,
// y, width and height at 16 through 24.
TEST(Resources, DialogTemplateKeepsTheScript) {
  HRSRC found = FindResourceA(nullptr, "SETTINGS", RT_DIALOG);
  ASSERT_NE(found, nullptr);
  const auto *bytes = static_cast<const uint8_t *>(LockResource(LoadResource(nullptr, found)));
  auto word = [&](size_t at) { return bytes[at] | (bytes[at + 1] << 8); };
  EXPECT_EQ(word(0), 1);  // extended form
  EXPECT_EQ(word(2), 0xFFFF);
  DWORD style;
  // memcpy copies the four style bytes without reading through a DWORD pointer cast from the byte
  // buffer.
  std::memcpy(&style, bytes + 12, 4);
  EXPECT_EQ(style, static_cast<DWORD>(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT));
  EXPECT_EQ(word(16), 7);  // controls
  EXPECT_EQ(word(18), 10);
  EXPECT_EQ(word(20), 20);
  EXPECT_EQ(word(22), 200);
  EXPECT_EQ(word(24), 100);
}

// A menu template is a 4-byte header whose first word is version 0, followed by items. Each item
// is a flags word, an ID word (which pop-ups lack) and a null-terminated UTF-16 caption. The
// "&File" pop-up therefore has its flags at 4 and its caption from 6.
TEST(Resources, MenuTemplateMarksPopupsAndLastItems) {
  HRSRC found = FindResourceA(nullptr, "MAINMENU", RT_MENU);
  ASSERT_NE(found, nullptr);
  const auto *bytes = static_cast<const uint8_t *>(LockResource(LoadResource(nullptr, found)));
  auto word = [&](size_t at) { return bytes[at] | (bytes[at + 1] << 8); };
  EXPECT_EQ(word(0), 0);
  EXPECT_EQ(word(4), 0x10 | 0x80);  // the only pop-up: MF_POPUP | MF_END
  // "&File" is 5 characters plus a terminator, 6 units or 12 bytes, so "&Open" starts at 6 + 12 =
  // 18.
  size_t at = 6 + 2 * (std::strlen("&File") + 1);
  EXPECT_EQ(word(at), 0);  // "&Open"
  EXPECT_EQ(word(at + 2), 40002);
  // Skips the flags and ID of "&Open" (4 bytes) and its 12-byte caption, landing at 34 on the
  // separator.
  at += 4 + 2 * (std::strlen("&Open") + 1);
  EXPECT_EQ(word(at), 0);  // separator
  EXPECT_EQ(word(at + 2), 0);
  // The separator is flags 0, ID 0 and an empty caption of one terminator unit: 2 + 2 + 2 = 6
  // bytes, so "&Quit" starts at 40.
  at += 6;
  EXPECT_EQ(word(at), 0x80 | 0x1);  // "&Quit": last, grayed
  EXPECT_EQ(word(at + 2), IDM_QUIT);
}

TEST(Resources, ImagesLoad) {
  HMODULE self = GetModuleHandleA(nullptr);
  HBITMAP bitmap = LoadBitmapA(self, MAKEINTRESOURCEA(IDB_SWATCH));
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  // GetObjectA returns 0 on failure; otherwise it fills the width and height, which must match the
  // 4 by 2 swatch.
  ASSERT_NE(GetObjectA(bitmap, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 4);
  EXPECT_EQ(info.bmHeight, 2);
  DeleteObject(bitmap);

  HICON icon = LoadIconA(self, "APPICON");
  EXPECT_NE(icon, nullptr);
  HANDLE small = LoadImageA(self, "APPICON", IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR);
  EXPECT_NE(small, nullptr);
  // CopyImage makes a new icon at 32 by 32 from the 16 by 16 one. Destroying the copy succeeds
  // once, and a second destroy of the same handle fails.
  HANDLE copy = CopyImage(small, IMAGE_ICON, 32, 32, 0);
  EXPECT_NE(copy, nullptr);
  EXPECT_TRUE(DestroyIcon(static_cast<HICON>(copy)));
  EXPECT_FALSE(DestroyIcon(static_cast<HICON>(copy)));
  // With a null module the system's own icon and cursor are found, unlike the module lookup of
  // IDC_ARROW in the failure test.
  EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr);
  EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
}

// LoadIconA and LoadCursorA hand out one shared picture, which no caller's
// DestroyIcon takes from the others; LoadImageA makes a new one unless asked
// for the shared one.
TEST(Resources, LoadIconAndLoadCursorShareOnePicture) {
  HMODULE self = GetModuleHandleA(nullptr);
  HICON icon = LoadIconA(self, "APPICON");
  ASSERT_NE(icon, nullptr);
  // The lookup ignores case and returns the handle already given out, not a second load.
  EXPECT_EQ(LoadIconA(self, "appicon"), icon);
  // At the system icon size with LR_SHARED, LoadImageA returns that same handle.
  EXPECT_EQ(
      LoadImageA(self, "APPICON", IMAGE_ICON, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_SHARED),
      icon);
  HICON warning = LoadIconA(nullptr, IDI_EXCLAMATION);
  EXPECT_EQ(LoadIconA(nullptr, IDI_EXCLAMATION), warning);
  // Different system icons are different handles.
  EXPECT_NE(LoadIconA(nullptr, IDI_HAND), warning);
  EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), LoadCursorA(nullptr, IDC_ARROW));

  // DestroyIcon reports success on a shared icon, yet the next LoadIconA still returns the same
  // handle and CopyImage can still read it.
  EXPECT_TRUE(DestroyIcon(warning));
  EXPECT_EQ(LoadIconA(nullptr, IDI_EXCLAMATION), warning);
  HANDLE copy = CopyImage(warning, IMAGE_ICON, 0, 0, 0);  // still a live icon
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(DestroyIcon(static_cast<HICON>(copy)));

  // Without LR_SHARED each call creates its own icon, distinct from the others and from the shared
  // one. Each must be destroyed, and a second destroy of the same handle fails.
  HANDLE own = LoadImageA(self, "APPICON", IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR);
  HANDLE other = LoadImageA(self, "APPICON", IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR);
  EXPECT_NE(own, other);
  EXPECT_NE(own, icon);
  EXPECT_TRUE(DestroyIcon(static_cast<HICON>(own)));
  EXPECT_FALSE(DestroyIcon(static_cast<HICON>(own)));
  EXPECT_TRUE(DestroyIcon(static_cast<HICON>(other)));
}

}  // namespace
