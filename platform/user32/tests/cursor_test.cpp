// Cursors from .cur and .ani files, the display counter, the current cursor
// and the pointer's position on the virtual screen.
#include <gtest/gtest.h>
#include <testsupport/files.h>
#include <windows.h>
#include <winlayer/agent.h>

#include <string>

namespace {

void put16(std::string &out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
void put32(std::string &out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// A one-image .cur file: a square of one colour, all of it opaque.
std::string curFile(int size, int hotX, int hotY, COLORREF color) {
  std::string image;
  put32(image, 40);
  put32(image, size);
  put32(image, size * 2);  // colour rows and mask rows
  put16(image, 1);
  put16(image, 24);
  for (int i = 0; i < 6; ++i) put32(image, 0);
  const int xorStride = (size * 3 + 3) / 4 * 4, andStride = (size + 31) / 32 * 4;
  for (int row = 0; row < size; ++row) {
    std::string line;
    for (int x = 0; x < size; ++x) line += {static_cast<char>(GetBValue(color)), static_cast<char>(GetGValue(color)),
                                            static_cast<char>(GetRValue(color))};
    line.resize(xorStride, '\0');
    image += line;
  }
  image.append(static_cast<size_t>(andStride) * size, '\0');
  std::string file;
  put16(file, 0);
  put16(file, 2);
  put16(file, 1);
  file += {static_cast<char>(size), static_cast<char>(size), 0, 0};
  put16(file, hotX);
  put16(file, hotY);
  put32(file, static_cast<uint32_t>(image.size()));
  put32(file, 22);
  return file + image;
}

std::string chunk(const std::string &id, const std::string &body) {
  std::string out = id;
  put32(out, static_cast<uint32_t>(body.size()));
  out += body;
  if (body.size() % 2) out += '\0';
  return out;
}

// An .ani file whose frames are the given .cur files.
std::string aniFile(const std::vector<std::string> &frames) {
  std::string header(36, '\0');
  header[0] = 36;
  std::string list = "fram";
  for (const std::string &frame : frames) list += chunk("icon", frame);
  const std::string form = "ACON" + chunk("anih", header) + chunk("LIST", list);
  return chunk("RIFF", form);
}

COLORREF firstPixelOf(HCURSOR cursor) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_TRUE(DrawIcon(dc, 0, 0, cursor));
  const COLORREF pixel = GetPixel(dc, 0, 0);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixel;
}

TEST(CursorFiles, CurAndFirstFrameOfAniLoad) {
  testsupport::TempDir folder;
  const std::string red = curFile(4, 1, 2, RGB(200, 0, 0)), blue = curFile(4, 0, 0, RGB(0, 0, 200));
  testsupport::writeFile(folder.file("red.cur"), red);
  testsupport::writeFile(folder.file("anim.ani"), aniFile({blue, red}));
  const struct {
    const char *name;
    COLORREF color;
  } cases[] = {{"red.cur", RGB(200, 0, 0)}, {"anim.ani", RGB(0, 0, 200)}};
  for (const auto &c : cases) {
    HCURSOR cursor = LoadCursorFromFileA(folder.file(c.name).c_str());
    ASSERT_NE(cursor, nullptr) << c.name;
    EXPECT_EQ(firstPixelOf(cursor), c.color) << c.name;
    EXPECT_TRUE(DestroyCursor(cursor));
  }
}

TEST(CursorFiles, MalformedFilesFailCleanly) {
  testsupport::TempDir folder;
  const std::string good = curFile(4, 0, 0, RGB(1, 2, 3));
  auto withWord = [&](size_t at, uint32_t value, int bytes) {
    std::string out = good;
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
  };
  const struct {
    const char *what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"directory cut short", good.substr(0, 5)},
      {"an icon, not a cursor", withWord(2, 1, 2)},
      {"no entries", withWord(4, 0, 2)},
      {"more entries than the file holds", withWord(4, 500, 2).substr(0, 22)},
      {"image length past the end", withWord(14, 0x7FFFFFFF, 4)},
      {"image offset past the end", withWord(18, 0xFFFFFFF0u, 4)},
      {"image cut short", good.substr(0, good.size() - 40)},
      {"absurd width", withWord(22 + 4, 100000, 4)},
      {"animation without frames", chunk("RIFF", "ACON" + chunk("anih", std::string(36, '\0')))},
      {"animation chunk longer than the file", aniFile({good}).substr(0, 40)},
      {"animation frame not a cursor", aniFile({"garbage"})},
  };
  for (const auto &c : cases) {
    const std::string path = folder.file("bad.cur");
    testsupport::writeFile(path, c.bytes);
    SetLastError(0);
    EXPECT_EQ(LoadCursorFromFileA(path.c_str()), nullptr) << c.what;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA)) << c.what;
  }
  SetLastError(0);
  EXPECT_EQ(LoadCursorFromFileA(folder.file("missing.cur").c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(Cursor, DisplayCounterAndCurrentCursor) {
  const int start = ShowCursor(TRUE) - 1;
  EXPECT_EQ(ShowCursor(FALSE), start);
  EXPECT_EQ(ShowCursor(FALSE), start - 1);
  EXPECT_EQ(ShowCursor(TRUE), start);

  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  HCURSOR before = SetCursor(arrow);
  EXPECT_EQ(GetCursor(), arrow);
  EXPECT_EQ(SetCursor(before), arrow);
  EXPECT_EQ(GetCursor(), before);
}

TEST(Cursor, PositionStaysOnTheScreen) {
  const struct {
    int x, y;
    POINT expected;
  } cases[] = {{10, 20, {10, 20}}, {-5, 5000, {0, 767}}, {5000, -1, {1023, 0}}};
  for (const auto &c : cases) {
    EXPECT_TRUE(SetCursorPos(c.x, c.y));
    POINT at{};
    EXPECT_TRUE(GetCursorPos(&at));
    EXPECT_EQ(at.x, c.expected.x);
    EXPECT_EQ(at.y, c.expected.y);
  }
  EXPECT_FALSE(GetCursorPos(nullptr));
}

TEST(Cursor, AgentClickMovesThePointer) {
  HWND window = CreateWindowExA(0, "STATIC", "target", WS_POPUP | WS_VISIBLE, 100, 200, 50, 40, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(winlayer::agent::clickAt(window, 7, 9));
  POINT at{};
  GetCursorPos(&at);
  EXPECT_EQ(at.x, 107);
  EXPECT_EQ(at.y, 209);
  DestroyWindow(window);
}

}  // namespace
