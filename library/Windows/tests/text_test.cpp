// Text and fonts: the font table from the layer's real fonts, a .ttf
// installed from the current folder, the font selection rules, the colour
// rule, and the drawing checked pixel by pixel against the same steps made
// directly on the platform.
#include <vrx32.h>
#include <testsupport/files.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The font file is read from this fixed path, so the tests need it installed there.
constexpr char sourceFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// pixelsOf samples exactly this area of each canvas.
constexpr int canvasWidth = 60, canvasHeight = 40;

HWND canvas() {
  // The static initialiser registers the class once per process, and every later canvas reuses it.
  static const char *className = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = "TextCanvas";
    RegisterClassA(&windowClass);
    return "TextCanvas";
  }();
  HWND window = CreateWindowExA(0, className, "", WS_POPUP | WS_VISIBLE, 0, 0, canvasWidth, canvasHeight, nullptr,
                                nullptr, nullptr, nullptr);
  // UpdateWindow paints the white background before any pixel is read.
  UpdateWindow(window);
  return window;
}

std::vector<COLORREF> pixelsOf(HWND window) {
  std::vector<COLORREF> pixels;
  HDC dc = GetDC(window);
  for (int y = 0; y < canvasHeight; ++y)
    for (int x = 0; x < canvasWidth; ++x) pixels.push_back(GetPixel(dc, x, y));
  ReleaseDC(window, dc);
  return pixels;
}

// The index of a family in the table, or -1.
int tableIndexOf(const char *face) {
  // The table ends at VRX_FONT_ENTRIES or at the first null description.
  for (int i = 0; i < VRX_FONT_ENTRIES && VRXFont[i].description != nullptr; ++i)
    if (std::strcmp(VRXFont[i].description->elfLogFont.lfFaceName, face) == 0) return i;
  return -1;
}

// Runs in the current folder of `folder` until it goes out of scope.
struct InFolder {
  explicit InFolder(const std::string &folder) {
    // EXPECT is used here because gtest's ASSERT macros need a function returning void, which a
    // constructor is not.
    EXPECT_NE(getcwd(previous, sizeof previous), nullptr);
    EXPECT_EQ(chdir(folder.c_str()), 0);
  }
  ~InFolder() { EXPECT_EQ(chdir(previous), 0); }
  char previous[PATH_MAX] = "";
};

// DejaVu Sans under a family name no other font file has, so that only its installation can bring it.
std::string renamedFont() {
  std::string bytes = testsupport::readFile(sourceFont);
  auto replaceAll = [&bytes](const std::string &from, const std::string &to) {
    // The search resumes after the inserted text, so the same-length replacement keeps every
    // offset in the file the same.
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
      bytes.replace(at, from.size(), to);
  };
  auto utf16 = [](const std::string &text) {
    std::string out;
    // Each ASCII character becomes a zero byte followed by that character, the big-endian UTF-16
    // form of the name.
    for (char c : text) out += {'\0', c};
    return out;
  };
  replaceAll("DejaVu Sans", "Vrxtst Sans");
  // Both the one-byte and the two-byte spellings are replaced, so every name record carries the
  // new family.
  replaceAll(utf16("DejaVu Sans"), utf16("Vrxtst Sans"));
  return bytes;
}

// The reports that the console shows for a list of labels and messages.
bool consoleShows(const std::string &label, const std::string &message) {
  char text[40000] = "";
  GetDlgItemTextA(FindWindowA(nullptr, "VRX Error Messages"), 1002, text, sizeof text);
  const std::string log = text;
  // Finds the report's function line, then looks for the message and the source file after that
  // position.
  const size_t at = log.find("in Function : " + label + "\r\n");
  return at != std::string::npos && log.find("VRX Message:" + message, at) != std::string::npos &&
         log.find("Windows/Text", at) != std::string::npos;
}

// Every call before VRXInitFont: the number of missing warnings or changed settings.
int notReadyFaults() {
  VRXGInstance = VRXCurrentInstance = GetModuleHandleA(nullptr);
  VRXConsoleOpen();
  // A nonzero return from VRXExitFont before initialisation counts as a fault.
  int faults = VRXExitFont("*.ttf") == 0 ? 0 : 1;
  VRXDefText(1, 5);
  VRXDefFontSize(8, 8);
  VRXDefTextColorShadow(1, 2, 3);
  VRXDefTextBkColor(1, 2, 3);
  VRXDefTextColor(1, 2, 3);
  VRXDefTextType(OPAQUE);
  VRXText(0, 0, "x");
  VRXNbr(0, 0, 7);
  const struct {
    const char *label, *message;
  } reports[] = {
      {"Exit Font", "You need to call InitFont first"},
      {"VRXDefText", " You need to call InitFont first"},
      {"VRXDefFontSize", " You need to call InitFont first"},
      {"VRXDefTextColorShadow", " You need to call InitFont first"},
      {"VRXDefTextBkColor", "You need to call InitFont first"},
      {"VRXDefTextColor", "You need to call InitFont first"},
      {"VRXDefTextType", "You need to call InitFont first"},
      {"VRXText", "You need to call InitFont first"},
  };
  for (const auto &report : reports)
    if (!consoleShows(report.label, report.message)) {
      std::fprintf(stderr, "no report for %s\n", report.label);
      ++faults;
    }
  // None of the setters above may have changed a setting, since the fonts were never started.
  if (VRXTextShadow != 0 || VRXTextColor.red != 0 || VRXTextColorShadow.red != 0 || VRXTextBkColor.red != 0) ++faults;
  return faults;
}

class Fonts : public ::testing::Test {
 protected:
  void SetUp() override {
    VRXGInstance = VRXCurrentInstance = GetModuleHandleA(nullptr);
    VRXhWnd = nullptr;
    // The number of families found without installing anything; tests compare against this
    // baseline.
    count = VRXInitFont(nullptr);
  }
  void TearDown() override {
    // Destroys any canvas a test left in VRXhWnd.
    if (VRXhWnd != nullptr) DestroyWindow(VRXhWnd);
    VRXhWnd = nullptr;
  }
  int count = 0;
};

}  // namespace

// In a process of its own: nothing else may have started the fonts before.
TEST(FontsNotReady, EveryCallWarnsAndDoesNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit code is the fault count, so exiting with 0 means every call warned and changed
  // nothing.
  EXPECT_EXIT(std::exit(notReadyFaults()), ::testing::ExitedWithCode(0), "");
}

TEST_F(Fonts, NullPatternFillsTheTableFromTheLayersFamilies) {
  ASSERT_GT(count, 0);
  ASSERT_LE(count, VRX_FONT_ENTRIES);
  for (int i = 0; i < count; ++i) {
    ASSERT_NE(VRXFont[i].description, nullptr);
    ASSERT_NE(VRXFont[i].metrics, nullptr);
    EXPECT_NE(VRXFont[i].description->elfLogFont.lfFaceName[0], '\0');
    EXPECT_GE(VRXFont[i].type, 1);
    EXPECT_LE(VRXFont[i].type, 3);
  }
  // A table that is not full ends with a null description.
  if (count < VRX_FONT_ENTRIES) {
    EXPECT_EQ(VRXFont[count].description, nullptr);
  }
  const int dejavu = tableIndexOf("DejaVu Sans");
  ASSERT_GE(dejavu, 0);
  EXPECT_EQ(VRXFont[dejavu].type, 1);
  EXPECT_GT(VRXFont[dejavu].metrics->tmHeight, 0);
  EXPECT_EQ(VRXInitFont(nullptr), count);  // starting again refills the same table
}

TEST_F(Fonts, TtfOfTheCurrentFolderIsInstalledDrawnAndRemoved) {
  testsupport::TempDir folder;
  testsupport::writeFile(folder.file("vrxtst.ttf"), renamedFont());
  ASSERT_EQ(tableIndexOf("Vrxtst Sans"), -1);
  {
    InFolder inside(folder.path());
    // Installing the .ttf from the current folder adds exactly one family.
    EXPECT_EQ(VRXInitFont("*.ttf"), count + 1);
  }
  // Installation leaves a .fot file beside the .ttf.
  EXPECT_TRUE(testsupport::fileExists(folder.file("vrxtst.fot")));
  const int installed = tableIndexOf("Vrxtst Sans");
  ASSERT_GE(installed, 0);
  EXPECT_EQ(VRXFont[installed].type, 1);

  VRXhWnd = canvas();
  const std::vector<COLORREF> blank = pixelsOf(VRXhWnd);
  // Choosing the already current index makes no new font, so a different index is chosen first to
  // force a fresh font for `installed`.
  VRXDefText(installed == 0 ? 1 : 0, 0);
  VRXDefText(installed, 0);
  VRXText(5, 5, "Hi");
  EXPECT_NE(pixelsOf(VRXhWnd), blank);

  {
    InFolder inside(folder.path());
    EXPECT_EQ(VRXExitFont("*.ttf"), 0);
  }
  // After the exit the table is empty, and refilling it gives the starting count without the
  // renamed family.
  EXPECT_EQ(VRXFont[0].description, nullptr);
  EXPECT_EQ(VRXInitFont(nullptr), count);
  EXPECT_EQ(tableIndexOf("Vrxtst Sans"), -1);
}

TEST_F(Fonts, StartUpInstallsTheCurrentFoldersFonts) {
  testsupport::TempDir folder;
  testsupport::writeFile(folder.file("VRXTST.TTF"), renamedFont());  // the extension's case does not matter
  InFolder inside(folder.path());
  VRXInitSystem();
  EXPECT_GE(tableIndexOf("Vrxtst Sans"), 0);
  EXPECT_TRUE(testsupport::fileExists(folder.file("VRXTST.fot")));
  VRXExitFont("*.ttf");
}

TEST_F(Fonts, DefTextSelectionRules) {
  ASSERT_GE(count, 2);
  // This makes index 0 current; VRXhFont is then cleared so the next call shows whether a font was
  // made.
  VRXDefText(0, -1);
  VRXhFont = nullptr;
  VRXDefText(0, -1);  // already the current index: no new font
  EXPECT_EQ(VRXhFont, nullptr);
  VRXDefText(1, -1);
  HFONT second = VRXhFont;
  EXPECT_NE(second, nullptr);
  VRXDefText(0, -1);
  EXPECT_NE(VRXhFont, second);
  EXPECT_NE(VRXhFont, nullptr);

  HFONT first = VRXhFont;
  // An index of -1 keeps the font and changes only the shadow.
  VRXDefText(-1, 5);
  EXPECT_EQ(VRXTextShadow, 5);
  EXPECT_EQ(VRXhFont, first);
  VRXDefText(count, 2);  // out of range: no font, but it becomes the current index
  EXPECT_EQ(VRXhFont, first);
  EXPECT_EQ(VRXTextShadow, 2);
  // The current index is now `count`, so choosing 0 is a change and makes a new font, while a
  // shadow of -1 leaves the shadow at 2.
  VRXDefText(0, -1);
  EXPECT_NE(VRXhFont, first);
  EXPECT_EQ(VRXTextShadow, 2);
  // The shadow is reset to 0 for later tests.
  VRXDefText(-1, 0);
}

TEST_F(Fonts, ColourSettersKeepTheLowByte) {
  const struct {
    void (*set)(int, int, int);
    const VRXRGB *stored;
  } setters[] = {{VRXDefTextColor, &VRXTextColor},
                 {VRXDefTextColorShadow, &VRXTextColorShadow},
                 {VRXDefTextBkColor, &VRXTextBkColor}};
  for (const auto &setter : setters) {
    // Only the low byte is kept: 0x1FF gives 0xFF, 0x100 gives 0 and -1 gives 0xFF.
    setter.set(0x1FF, 0x100, -1);
    EXPECT_EQ(setter.stored->red, 0xFF);
    EXPECT_EQ(setter.stored->green, 0x00);
    EXPECT_EQ(setter.stored->blue, 0xFF);
    // The colour is reset to zero so later tests start from black.
    setter.set(0, 0, 0);
  }
}

// Each drawing mode against the platform calls it stands for: the shadow
// colour once at (x + 1, y + 1) with the background colour, or several times
// in place, then the text colour at (x, y).
TEST_F(Fonts, ShadowModesDrawLikeThePlatformSteps) {
  const int dejavu = tableIndexOf("DejaVu Sans");
  ASSERT_GE(dejavu, 0);
  // Another index is chosen first, so that choosing the DejaVu index makes a fresh font.
  VRXDefText(dejavu == 0 ? 1 : 0, -1);
  VRXDefText(dejavu, -1);
  VRXDefTextColor(200, 0, 0);
  VRXDefTextColorShadow(0, 0, 200);
  VRXDefTextBkColor(0, 200, 0);
  struct Case {
    int shadow, mode;
    int shadowX, shadowY, shadowPasses;
  } cases[] = {
      {0, TRANSPARENT, 11, 21, 1}, {25, OPAQUE, 11, 21, 1}, {3, TRANSPARENT, 10, 20, 4}, {1, OPAQUE, 10, 20, 2}};
  for (const Case &c : cases) {
    VRXDefText(-1, c.shadow);
    VRXDefTextType(c.mode);
    VRXhWnd = canvas();
    VRXText(10, 20, "Hi");
    const std::vector<COLORREF> drawn = pixelsOf(VRXhWnd);
    DestroyWindow(VRXhWnd);

    HWND expected = canvas();
    HDC dc = GetDC(expected);
    HGDIOBJ previous = SelectObject(dc, VRXhFont);
    SetBkMode(dc, c.mode);
    // The background colour is set only for the offset pass, matching the steps the library is
    // expected to take.
    if (c.shadowPasses == 1) SetBkColor(dc, RGB(0, 200, 0));
    SetTextColor(dc, RGB(0, 0, 200));
    for (int pass = 0; pass < c.shadowPasses; ++pass) TextOutA(dc, c.shadowX, c.shadowY, "Hi", 2);
    SetTextColor(dc, RGB(200, 0, 0));
    TextOutA(dc, 10, 20, "Hi", 2);
    SelectObject(dc, previous);
    ReleaseDC(expected, dc);
    EXPECT_EQ(drawn, pixelsOf(expected)) << "shadow " << c.shadow;
    // In the offset case both colours must show, so the shadow is not fully covered by the text.
    if (c.shadow == 0) {
      const auto has = [&drawn](COLORREF color) { return std::find(drawn.begin(), drawn.end(), color) != drawn.end(); };
      EXPECT_TRUE(has(RGB(200, 0, 0)));
      EXPECT_TRUE(has(RGB(0, 0, 200)));
    }
    DestroyWindow(expected);
  }
  // The globals are reset so later tests start with no canvas, no shadow and black colours.
  VRXhWnd = nullptr;
  VRXDefText(-1, 0);
  VRXDefTextType(TRANSPARENT);
  VRXDefTextColor(0, 0, 0);
  VRXDefTextColorShadow(0, 0, 0);
  VRXDefTextBkColor(0, 0, 0);
}

TEST_F(Fonts, NbrDrawsTheNumberAsText) {
  VRXDefTextColor(200, 0, 0);
  VRXhWnd = canvas();
  // The number must draw exactly like the text "-42" and unlike "-43", which shows the comparison
  // can tell them apart.
  VRXNbr(0, 0, -42);
  const std::vector<COLORREF> number = pixelsOf(VRXhWnd);
  DestroyWindow(VRXhWnd);
  VRXhWnd = canvas();
  VRXText(0, 0, "-42");
  EXPECT_EQ(number, pixelsOf(VRXhWnd));
  VRXhWnd = canvas();
  VRXText(0, 0, "-43");
  EXPECT_NE(number, pixelsOf(VRXhWnd));
  VRXDefTextColor(0, 0, 0);
}
