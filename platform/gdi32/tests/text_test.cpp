/*
 * Checks the layer's GDI text path on small black canvases. It draws with TextOutA and DrawTextA
 * in opaque and transparent modes, measures with GetTextExtentPoint32A and GetTextMetricsA,
 * enumerates font families, and registers a renamed private font file and then removes it. Results
 * are judged by counting exact colours, and colours that match neither of two, inside half-open
 * rectangles; surface pixels read as 0x00RRGGBB, so RGB(255, 0, 0) appears as 0xFF0000. Each test
 * selects its font, restores the previous object, and only then deletes the font. The last test
 * draws from two threads at once and compares each result with the single-thread pixels.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <set>
#include <thread>
#include <string>
#include <vector>

#include <testsupport/files.h>

#include "fixtures.h"

using gditest::Canvas;

namespace {

// The caller owns the returned font and must delete it once it is deselected. A negative height
// asks for the character height and a positive one for the cell height, which
// MetricsFollowTheRequestedHeight checks.
HFONT arial(int height, int weight = FW_NORMAL) {
  return CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
}

// Pixels inside `area` whose colour is neither of the two given.
int countOther(const Canvas &canvas, RECT area, uint32_t a, uint32_t b) {
  // Counts the pixels that are neither ink nor background, which inside a glyph box are the
  // blended, anti-aliased ones. Rows run from top to bottom - 1 and columns from left to right -
  // 1.
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (canvas.at(x, y) != a && canvas.at(x, y) != b) ++count;
  return count;
}

// Counts only exact matches, so a blended edge pixel never counts as ink or as background.
int countColor(const Canvas &canvas, RECT area, uint32_t color) {
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) count += canvas.at(x, y) == color;
  return count;
}

// The pixels of `text` drawn at the top left of a 120 x 20 canvas in red on
// blue, with Arial of the given height.
std::vector<uint32_t> rendered(int height, const char *text) {
  // Opaque background mode is in force, so the whole advance box comes out blue and unlit pixels
  // elsewhere stay black.
  Canvas canvas(120, 20);
  HFONT font = arial(height);
  HGDIOBJ old = SelectObject(canvas.dc, font);
  SetTextColor(canvas.dc, RGB(255, 0, 0));
  SetBkColor(canvas.dc, RGB(0, 0, 255));
  TextOutA(canvas.dc, 0, 0, text, static_cast<int>(std::strlen(text)));
  // The font is deselected before it is deleted, and the pixels are read only after drawing has
  // finished.
  SelectObject(canvas.dc, old);
  DeleteObject(font);
  const uint32_t *pixels = winlayer::gdi::surfacePixels(canvas.surface);
  // Copies all 2400 pixels, so two results can be compared as whole vectors.
  return std::vector<uint32_t>(pixels, pixels + 120 * 20);
}

}  // namespace

TEST(Text, InksTheGlyphBoxInTheTextColourAndFillsTheBackgroundWhenOpaque) {
  Canvas canvas(80, 30);
  HFONT font = arial(-16);
  HGDIOBJ old = SelectObject(canvas.dc, font);
  SetTextColor(canvas.dc, RGB(255, 0, 0));
  SetBkColor(canvas.dc, RGB(0, 0, 255));
  SIZE size{};
  // The extent's cy is ascent plus descent, the same height that TextOutA fills with the
  // background.
  ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc, "Hi", 2, &size));
  EXPECT_GT(size.cx, 8);
  EXPECT_GE(size.cy, 16);
  EXPECT_TRUE(TextOutA(canvas.dc, 10, 5, "Hi", 2));
  // With the default top-left alignment, the advance box starts at the point given to TextOutA.
  RECT box{10, 5, 10 + size.cx, 5 + size.cy};
  EXPECT_GT(countColor(canvas, box, 0xFF0000), 10);               // solid stems in red
  EXPECT_GT(countColor(canvas, box, 0x0000FF), 10);               // opaque background
  EXPECT_GT(countOther(canvas, box, 0xFF0000, 0x0000FF), 0);      // anti-aliased edges
  // Columns 0 to 9 must stay black, so no background or ink reaches to the left of the origin.
  EXPECT_EQ(countColor(canvas, RECT{0, 0, 10, 30}, 0), 10 * 30);  // nothing left of the box
  SelectObject(canvas.dc, old);
  DeleteObject(font);
}

TEST(Text, TransparentModeLeavesTheBackgroundAlone) {
  Canvas canvas(60, 30);
  HFONT font = arial(-16);
  HGDIOBJ old = SelectObject(canvas.dc, font);
  SetTextColor(canvas.dc, RGB(255, 255, 255));
  SetBkColor(canvas.dc, RGB(0, 0, 255));
  // SetBkMode returns the previous mode, and a new device context starts in OPAQUE.
  EXPECT_EQ(SetBkMode(canvas.dc, TRANSPARENT), OPAQUE);
  TextOutA(canvas.dc, 2, 2, "W", 1);
  RECT all{0, 0, 60, 30};
  // No blue anywhere shows that transparent mode skipped the background fill.
  EXPECT_EQ(countColor(canvas, all, 0x0000FF), 0);
  EXPECT_GT(countColor(canvas, all, 0xFFFFFF), 5);
  SelectObject(canvas.dc, old);
  DeleteObject(font);
}

TEST(Text, RenderingIsDeterministic) {
  const std::vector<uint32_t> first = rendered(-14, "Abc");
  // A second draw of the same text must match the first pixel for pixel.
  EXPECT_EQ(rendered(-14, "Abc"), first);
  // Something was drawn: solid ink, the opaque background and smoothed edges.
  int ink = 0, background = 0;
  for (uint32_t pixel : first) {
    ink += pixel == 0xFF0000;
    background += pixel == 0x0000FF;
  }
  EXPECT_GT(ink, 10);
  EXPECT_GT(background, 10);
  EXPECT_GT(static_cast<int>(first.size()) - ink - background, 0);
  // Changing one letter must change the pixels.
  EXPECT_NE(rendered(-14, "Abd"), first);
}

TEST(Text, MetricsFollowTheRequestedHeight) {
  Canvas canvas(1, 1);
  struct Case {
    int height;
    int expectedEm;  // character height for negative, cell height for positive
  } cases[] = {{-20, 20}, {20, 20}, {-11, 11}};
  for (const Case &c : cases) {
    HFONT font = arial(c.height);
    HGDIOBJ old = SelectObject(canvas.dc, font);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(canvas.dc, &tm));
    if (c.height < 0)
      EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, c.expectedEm) << c.height;
    else
      EXPECT_NEAR(tm.tmHeight, c.expectedEm, 1) << c.height;
    // The reported cell height must split exactly into ascent and descent.
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
    SelectObject(canvas.dc, old);
    DeleteObject(font);
  }
  HFONT bold = arial(-16, FW_BOLD), plain = arial(-16);
  SIZE boldSize{}, plainSize{};
  HGDIOBJ old = SelectObject(canvas.dc, bold);
  GetTextExtentPoint32A(canvas.dc, "Hello", 5, &boldSize);
  SelectObject(canvas.dc, plain);
  GetTextExtentPoint32A(canvas.dc, "Hello", 5, &plainSize);
  // A bold face has wider advances, so the same word measures wider.
  EXPECT_GT(boldSize.cx, plainSize.cx);
  SelectObject(canvas.dc, old);
  DeleteObject(bold);
  DeleteObject(plain);
}

TEST(DrawText, AlignsCalculatesAndBreaksWords) {
  Canvas canvas(100, 60);
  HFONT font = arial(-12);
  HGDIOBJ old = SelectObject(canvas.dc, font);
  SIZE one{};
  GetTextExtentPoint32A(canvas.dc, "word", 4, &one);
  RECT calc{0, 0, 0, 0};
  // DT_CALCRECT only measures: it returns the text height and widens calc to the text's width.
  int height = DrawTextA(canvas.dc, "word", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(height, one.cy);
  EXPECT_EQ(calc.right, one.cx);
  // The rectangle fits one word plus 2 pixels, so "word word word" must break into 3 lines, giving
  // 3 * cy.
  RECT narrow{0, 0, one.cx + 2, 0};
  EXPECT_EQ(DrawTextA(canvas.dc, "word word word", -1, &narrow, DT_CALCRECT | DT_WORDBREAK), 3 * one.cy);
  RECT line{0, 0, 100, 20};
  SetTextColor(canvas.dc, RGB(255, 0, 0));
  SetBkMode(canvas.dc, TRANSPARENT);
  // The line is right-aligned in a 100-pixel-wide rectangle, so all red must fall in the right
  // half.
  DrawTextA(canvas.dc, "&Ok", -1, &line, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
  EXPECT_EQ(countColor(canvas, RECT{0, 0, 50, 20}, 0xFF0000), 0);  // right-aligned: nothing on the left
  EXPECT_GT(countColor(canvas, RECT{50, 0, 100, 20}, 0xFF0000), 5);
  SelectObject(canvas.dc, old);
  DeleteObject(font);
}

namespace {

// Records each family's face name and font type. Returning 1 lets the enumeration continue.
int CALLBACK collectFamily(const LOGFONTA *font, const TEXTMETRICA *, DWORD type, LPARAM data) {
  auto *seen = reinterpret_cast<std::vector<std::pair<std::string, DWORD>> *>(data);
  seen->emplace_back(font->lfFaceName, type);
  return 1;
}

// Returning 0 stops the enumeration after the first family, and EnumFontFamiliesA passes that 0
// back.
int CALLBACK stopAtFirst(const LOGFONTA *, const TEXTMETRICA *, DWORD, LPARAM data) {
  ++*reinterpret_cast<int *>(data);
  return 0;
}

}  // namespace

TEST(Fonts, EnumeratesTheInstalledFamiliesOnceEach) {
  Canvas canvas(1, 1);
  std::vector<std::pair<std::string, DWORD>> seen;
  // Returns 1, the value of the last callback, after every family has been visited.
  EXPECT_EQ(EnumFontFamiliesA(canvas.dc, nullptr, collectFamily, reinterpret_cast<LPARAM>(&seen)), 1);
  std::set<std::string> names;
  for (const auto &[name, type] : seen) {
    // insert().second is false for a name seen before, which would mean a family was listed twice.
    EXPECT_TRUE(names.insert(name).second) << name;
    if (name == "Liberation Sans") {
      EXPECT_EQ(type, static_cast<DWORD>(TRUETYPE_FONTTYPE));
    }
  }
  EXPECT_TRUE(names.count("Liberation Sans"));
  int calls = 0;
  EXPECT_EQ(EnumFontFamiliesA(canvas.dc, nullptr, stopAtFirst, reinterpret_cast<LPARAM>(&calls)), 0);
  EXPECT_EQ(calls, 1);
  RASTERIZER_STATUS status{};
  EXPECT_TRUE(GetRasterizerCaps(&status, sizeof status));
  // The TrueType rasterizer must report itself as enabled.
  EXPECT_TRUE(status.wFlags & TT_ENABLED);
}

namespace {

// A real font file whose family is renamed to one nobody else has: the names
// are stored as plain and as UTF-16 text, both of the same length as the original.
std::string privateFont() {
  // The test needs this system font file to be installed.
  std::string font = testsupport::readFile("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
  // Both names are 16 characters long, so each replacement keeps every offset and length inside
  // the file unchanged.
  const std::string from = "DejaVu Sans Mono", to = "Privatefont Mono";
  auto wide = [](const std::string &text) {
    std::string out;
    // Puts a zero byte before each character, which is big-endian UTF-16 for ASCII text.
    for (char c : text) out += std::string(1, '\0') + c;
    return out;
  };
  for (const auto &[a, b] : {std::make_pair(from, to), std::make_pair(wide(from), wide(to))})
    for (size_t at = font.find(a); at != std::string::npos; at = font.find(a, at + 1)) font.replace(at, a.size(), b);
  return font;
}

int CALLBACK countCalls(const LOGFONTA *, const TEXTMETRICA *, DWORD, LPARAM data) {
  ++*reinterpret_cast<int *>(data);
  return 1;
}

// Returns the number of styles enumerated for family, which is 0 when the family is not known.
int familyStyles(HDC dc, const char *family) {
  int calls = 0;
  EnumFontFamiliesA(dc, family, countCalls, reinterpret_cast<LPARAM>(&calls));
  return calls;
}

}  // namespace

TEST(Fonts, AFontResourceFileMakesItsFamilyUsableAndRemovable) {
  testsupport::TempDir dir;
  std::string ttf = dir.file("private.ttf"), fot = dir.file("private.fot");
  testsupport::writeFile(ttf, privateFont());
  Canvas canvas(1, 1);
  EXPECT_EQ(familyStyles(canvas.dc, "Privatefont Mono"), 0);
  ASSERT_TRUE(CreateScalableFontResourceA(0, fot.c_str(), ttf.c_str(), nullptr));
  // A second call with the same .fot path fails because the file already exists.
  EXPECT_FALSE(CreateScalableFontResourceA(0, fot.c_str(), ttf.c_str(), nullptr));  // exists already
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  // A resource that points to a missing font file cannot be created.
  EXPECT_FALSE(CreateScalableFontResourceA(0, dir.file("none.fot").c_str(), dir.file("none.ttf").c_str(), nullptr));
  // AddFontResourceA returns the number of fonts added, here the single face.
  EXPECT_EQ(AddFontResourceA(fot.c_str()), 1);
  EXPECT_EQ(familyStyles(canvas.dc, "Privatefont Mono"), 1);
  HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Privatefont Mono");
  HGDIOBJ old = SelectObject(canvas.dc, font);
  SIZE narrow{}, wide{};
  GetTextExtentPoint32A(canvas.dc, "i", 1, &narrow);
  GetTextExtentPoint32A(canvas.dc, "W", 1, &wide);
  // The family is monospaced, so i and W have equal advances. A proportional fallback face would
  // give different widths.
  EXPECT_EQ(narrow.cx, wide.cx);  // the private family's fixed pitch is what draws
  SelectObject(canvas.dc, old);
  DeleteObject(font);
  EXPECT_TRUE(RemoveFontResourceA(fot.c_str()));
  EXPECT_EQ(familyStyles(canvas.dc, "Privatefont Mono"), 0);
  // Removing the resource a second time fails, because it is no longer registered.
  EXPECT_FALSE(RemoveFontResourceA(fot.c_str()));
  testsupport::writeFile(dir.file("junk.ttf"), "not a font");
  // A file that is not a font adds 0 fonts.
  EXPECT_EQ(AddFontResourceA(dir.file("junk.ttf").c_str()), 0);
}

TEST(Text, TwoThreadsDrawAtOnce) {
  // The sending thread draws while the window thread paints: the shared
  // font and glyph caches must hold up, and each thread gets the pixels it
  // would get alone.
  const char *text = "Sending info please wait...";
  std::vector<std::vector<uint32_t>> alone;
  // Reference pixels for heights -10 to -16, each drawn on one thread alone.
  for (int size = 0; size < 7; ++size) alone.push_back(rendered(-10 - size, text));
  std::atomic<int> differing{0};
  auto work = [&](int seed) {
    for (int i = 0; i < 40; ++i) {
      // The seeds 3 and 0 offset the two threads' size cycles, so at the same step they usually
      // draw different sizes.
      const int size = (seed + i) % 7;
      if (rendered(-10 - size, text) != alone[static_cast<size_t>(size)]) ++differing;
    }
  };
  std::thread other(work, 3);
  work(0);
  other.join();
  EXPECT_EQ(differing.load(), 0);
}
