// Cursors from .cur and .ani files, icons and bitmaps from files, the display counter, the current cursor
// and the pointer's position on the virtual screen.
#include <gtest/gtest.h>
#include <testsupport/files.h>
#include <windows.h>
#include <winlayer/agent.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Builds icon, cursor, animated-cursor and bitmap files in memory byte by byte, writes them to a
// temporary folder, and checks what LoadCursorFromFileA and LoadImageA make of them, down to the
// colour of a drawn pixel. put16 and put32 lay values down little-endian. squareImage makes the
// device-independent image that directoryFile wraps in an icon or cursor directory, and curFile
// narrows that to one cursor. chunk and aniFile nest cursors in RIFF chunks. Malformed variants
// come from overwriting or cutting good bytes at fixed offsets, and each case must fail with its
// listed last error; the last tests check the show counter, the current cursor and pointer
// clamping.
void put16(std::string &out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
// The low half goes first, so 0x11223344 comes out as the bytes 44 33 22 11.
void put32(std::string &out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// A device-independent image: a square of one colour, all of it opaque.
std::string squareImage(int size, COLORREF color) {
  std::string image;
  // A 40-byte info header: its own size, width, height, 1 plane, 24 bits per pixel, then six zero
  // dwords, for 4+4+4+2+2+24 = 40 bytes.
  put32(image, 40);
  put32(image, size);
  put32(image, size * 2);  // colour rows and mask rows
  put16(image, 1);
  put16(image, 24);
  for (int i = 0; i < 6; ++i) put32(image, 0);
  // Rows are padded to a multiple of 4 bytes: at size 4 the 12 colour bytes stay 12, at size 2 the
  // 6 become 8. A 1-bit mask row rounds up to 32 pixels, which is 4 bytes for any size up to 32.
  const int xorStride = (size * 3 + 3) / 4 * 4, andStride = (size + 31) / 32 * 4;
  for (int row = 0; row < size; ++row) {
    std::string line;
    // Each pixel is written blue, green, red, the byte order of a 24-bit image.
    for (int x = 0; x < size; ++x)
      line += {static_cast<char>(GetBValue(color)), static_cast<char>(GetGValue(color)),
               static_cast<char>(GetRValue(color))};
    line.resize(xorStride, '\0');
    image += line;
  }
  // The mask rows are all zero bits, so every pixel is shown from the colour rows, which makes the
  // image opaque.
  image.append(static_cast<size_t>(andStride) * size, '\0');
  return image;
}

// An icon (type 1) or cursor (type 2) file of square images; a cursor's
// entries carry the hot spot.
std::string directoryFile(int type, const std::vector<std::pair<int, COLORREF>> &squares, int hotX = 0, int hotY = 0) {
  // The directory header is a reserved zero word, the type word, then the count of entries.
  std::string file, images;
  put16(file, 0);
  put16(file, type);
  put16(file, static_cast<uint32_t>(squares.size()));
  for (const auto &[size, color] : squares) {
    const std::string image = squareImage(size, color);
    // Width and height take one byte each, followed by a zero colour count and a zero reserved
    // byte.
    file += {static_cast<char>(size), static_cast<char>(size), 0, 0};
    // In a cursor entry the planes and bit-count words carry the hot spot; an icon entry gets 1
    // plane and 24 bits.
    put16(file, type == 2 ? hotX : 1);
    put16(file, type == 2 ? hotY : 24);
    put32(file, static_cast<uint32_t>(image.size()));
    // An image's offset is the 6-byte header plus 16 bytes for every entry plus the images already
    // placed: with two squares the first image starts at 38 and the second at 38 plus the first's
    // length.
    put32(file, static_cast<uint32_t>(6 + 16 * squares.size() + images.size()));
    images += image;
  }
  // All entries are written before any image, so the images follow the whole directory in the
  // order of their entries.
  return file + images;
}

std::string curFile(int size, int hotX, int hotY, COLORREF color) {
  return directoryFile(2, {{size, color}}, hotX, hotY);
}

// A chunk is its four-letter id, the body's length as 32 bits, the body, and one pad byte when the
// length is odd; the pad is not counted in the length.
std::string chunk(const std::string &id, const std::string &body) {
  std::string out = id;
  put32(out, static_cast<uint32_t>(body.size()));
  out += body;
  if (body.size() % 2) out += '\0';
  return out;
}

// An .ani file whose frames are the given .cur files.
std::string aniFile(const std::vector<std::string> &frames) {
  // Only the header's first dword, its own size of 36, is set; every other field is zero.
  std::string header(36, '\0');
  header[0] = 36;
  // The frames go in a LIST chunk of type "fram", each an "icon" chunk holding a complete .cur
  // file.
  std::string list = "fram";
  for (const std::string &frame : frames) list += chunk("icon", frame);
  const std::string form = "ACON" + chunk("anih", header) + chunk("LIST", list);
  // The result nests as RIFF(ACON, anih, LIST(fram, icon...)).
  return chunk("RIFF", form);
}

// Draws the cursor or icon at the origin of an 8 x 8 memory bitmap made like the screen and reads
// pixel 0,0. Every test image is one opaque colour, so that pixel is the image's colour.
COLORREF firstPixelOf(HCURSOR cursor) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_TRUE(DrawIcon(dc, 0, 0, cursor));
  const COLORREF pixel = GetPixel(dc, 0, 0);
  // The DC's first bitmap is selected back in before the test bitmap and the DC are deleted.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixel;
}

TEST(CursorFiles, CurAndFirstFrameOfAniLoad) {
  testsupport::TempDir folder;
  // The two cursors differ in colour and hot spot; the animation lists blue before red, so an
  // expected blue shows that its first frame is what loads.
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
  // The good 4 x 4 cursor is a 6-byte header, one 16-byte entry at bytes 6 to 21, and an image
  // from byte 22 of 40 + 48 + 16 = 104 bytes.
  const std::string good = curFile(4, 0, 0, RGB(1, 2, 3));
  // Copies the good file and overwrites `bytes` bytes at offset `at`, lowest byte first.
  auto withWord = [&](size_t at, uint32_t value, int bytes) {
    std::string out = good;
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
  };
  // Offsets: 2 is the type word, 4 the entry count, 14 the image length, 18 the image offset, 26
  // the width in the image header. Cutting 40 bytes drops all 16 mask bytes and 24 colour bytes;
  // 500 entries cut to 22 bytes leaves room for only one.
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
  // Every case is written to the same path, and the last error is cleared first so a value left by
  // an earlier call cannot satisfy the check.
  for (const auto &c : cases) {
    const std::string path = folder.file("bad.cur");
    testsupport::writeFile(path, c.bytes);
    SetLastError(0);
    EXPECT_EQ(LoadCursorFromFileA(path.c_str()), nullptr) << c.what;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA)) << c.what;
  }
  // A missing file must report ERROR_FILE_NOT_FOUND, kept apart from the invalid-data error of bad
  // contents.
  SetLastError(0);
  EXPECT_EQ(LoadCursorFromFileA(folder.file("missing.cur").c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// A 24-bit .bmp file of 2 x 2 pixels whose rows start `gap` bytes after the header.
std::string bmpFile(COLORREF top, COLORREF bottom, int gap) {
  // The file header: "BM", a zero file size, zero reserved words, then the rows' offset of 54 +
  // gap, 54 being the 14-byte file header plus the 40-byte info header.
  std::string file = "BM";
  put32(file, 0);
  put32(file, 0);
  put32(file, static_cast<uint32_t>(54 + gap));
  // The 40-byte header of a 2 x 2 image from squareImage, whose height byte at offset 8 says 4
  // because it counts mask rows.
  std::string header = squareImage(2, 0).substr(0, 40);
  header[8] = 2;  // two rows of colour, no mask
  file += header;
  // The gap is filled with 0x55 so rows read straight after the header, instead of at the stored
  // offset, come out in the wrong colours.
  file.append(static_cast<size_t>(gap), '\x55');
  // Rows are stored bottom-up, so bottom is written first and becomes y = 1, top becomes y = 0;
  // each row is two 3-byte pixels plus 2 padding bytes, 8 in all.
  for (COLORREF color : {bottom, top})
    file += {static_cast<char>(GetBValue(color)),
             static_cast<char>(GetGValue(color)),
             static_cast<char>(GetRValue(color)),
             static_cast<char>(GetBValue(color)),
             static_cast<char>(GetGValue(color)),
             static_cast<char>(GetRValue(color)),
             0,
             0};
  return file;
}

// A DC made for the screen takes the bitmap just long enough to read one pixel, then gets its
// first bitmap back before it is deleted.
COLORREF pixelOfBitmap(HBITMAP bitmap, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const COLORREF pixel = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return pixel;
}

TEST(ImageFiles, IconsCursorsAndBitmapsLoadFromFiles) {
  testsupport::TempDir folder;
  const std::string ico = folder.file("app.ico"), cur = folder.file("hand.cur"), bmp = folder.file("logo.bmp");
  // The icon file holds a green 16 x 16 and a red 32 x 32 image, so the colour drawn tells which
  // one was chosen.
  testsupport::writeFile(ico, directoryFile(1, {{16, RGB(0, 160, 0)}, {32, RGB(160, 0, 0)}}));
  testsupport::writeFile(cur, curFile(4, 1, 1, RGB(0, 0, 160)));
  testsupport::writeFile(bmp, bmpFile(RGB(10, 20, 30), RGB(200, 100, 50), 6));
  const struct {
    const std::string &path;
    UINT type;
    int size;
    UINT flags;
    COLORREF color;
  } cases[] = {
      {ico, IMAGE_ICON, 0, LR_DEFAULTSIZE, RGB(160, 0, 0)},  // the system's 32 x 32
      {ico, IMAGE_ICON, 16, 0, RGB(0, 160, 0)},
      {ico, IMAGE_ICON, 48, 0, RGB(160, 0, 0)},  // the nearest, enlarged
      {cur, IMAGE_CURSOR, 0, 0, RGB(0, 0, 160)},
  };
  // Icons and the cursor alike are drawn as HICON and released with DestroyIcon.
  for (const auto &c : cases) {
    HANDLE image = LoadImageA(nullptr, c.path.c_str(), c.type, c.size, c.size, LR_LOADFROMFILE | c.flags);
    ASSERT_NE(image, nullptr) << c.path << " " << c.size;
    EXPECT_EQ(firstPixelOf(static_cast<HICON>(image)), c.color) << c.path << " " << c.size;
    EXPECT_TRUE(DestroyIcon(static_cast<HICON>(image)));
  }
  // Sizes of 0 with no flags keep the bitmap's own 2 x 2 size.
  auto bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, bmp.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 2);
  EXPECT_EQ(info.bmHeight, 2);
  EXPECT_EQ(pixelOfBitmap(bitmap, 1, 0), RGB(10, 20, 30));  // rows read where the file header says
  EXPECT_EQ(pixelOfBitmap(bitmap, 0, 1), RGB(200, 100, 50));
  DeleteObject(bitmap);

  // Drops 4 of the 16 row bytes: the 70-byte file becomes 66.
  std::string shortBitmap = bmpFile(0, 0, 0);
  shortBitmap.resize(shortBitmap.size() - 4);
  std::string offsetPastEnd = bmpFile(0, 0, 0);
  // Byte 10 is the low byte of the rows' offset: 54 becomes 0x7F, that is 127, in a 70-byte file.
  offsetPastEnd[10] = 0x7F;
  // Width 0x7FFFFFFF at 65535 bits per pixel and as many rows: the size of
  // the rows does not fit in 64 bits.
  std::string enormous = bmpFile(0, 0, 0);
  // Offsets 18 and 22 are the info header's width and height, 28 its bit count.
  enormous.replace(18, 8, "\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x7F");
  enormous.replace(28, 2, "\xFF\xFF");
  // Found by fuzzing: 16-bit rows with bit-field masks, starting inside the
  // header, 96 bytes of rows in a 66-byte file.
  const std::string maskedRowsCutShort(
      "\x42\x4D\xC6\x00\x00\x00\x00\x00\x00\x00\x0E\x00\x00\x00\x28\x00\x00\x00\x08\x00\x00\x00\x06\x00\x00\x00\x01\x00\x10\x00\x03\x00\x00\x00\x11\x0E\x00\x00\x00\x00\x01\x00\xB0\x60\x00\x3B\x05\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xFF\x4C\x4C\x00\x00\x40\x00\x3A\x00",
      66);
  // Apart from the last, every case expects ERROR_INVALID_DATA: icon and cursor mismatches, a file
  // that is no bitmap, rows cut or placed past the end, a header alone, sizes that overflow. Image
  // type 7 is no image type at all, so it is refused as a parameter.
  const struct {
    const char *what;
    std::string bytes;
    UINT type;
    DWORD error;
  } failures[] = {
      {"an icon asked for as a cursor", directoryFile(1, {{16, 0}}), IMAGE_CURSOR, ERROR_INVALID_DATA},
      {"a cursor asked for as an icon", curFile(4, 0, 0, 0), IMAGE_ICON, ERROR_INVALID_DATA},
      {"not a bitmap file", "PK\x03\x04", IMAGE_BITMAP, ERROR_INVALID_DATA},
      {"rows cut short", shortBitmap, IMAGE_BITMAP, ERROR_INVALID_DATA},
      {"rows past the end", offsetPastEnd, IMAGE_BITMAP, ERROR_INVALID_DATA},
      {"a file header and nothing after it", bmpFile(0, 0, 0).substr(0, 14), IMAGE_BITMAP, ERROR_INVALID_DATA},
      {"rows too large to count", enormous, IMAGE_BITMAP, ERROR_INVALID_DATA},
      {"masked rows cut short", maskedRowsCutShort, IMAGE_BITMAP, ERROR_INVALID_DATA},
      {"a kind of image there is none of", bmpFile(0, 0, 0), 7, ERROR_INVALID_PARAMETER},
  };
  // Every case uses the same name with no extension, so only the bytes and the requested type
  // change from case to case.
  for (const auto &f : failures) {
    const std::string path = folder.file("bad");
    testsupport::writeFile(path, f.bytes);
    SetLastError(0);
    EXPECT_EQ(LoadImageA(nullptr, path.c_str(), f.type, 0, 0, LR_LOADFROMFILE), nullptr) << f.what;
    EXPECT_EQ(GetLastError(), f.error) << f.what;
  }
  SetLastError(0);
  EXPECT_EQ(LoadImageA(nullptr, folder.file("missing.ico").c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(Cursor, DisplayCounterAndCurrentCursor) {
  // ShowCursor returns the new counter, so one TRUE minus 1 gives the starting value; the four
  // calls net to zero and leave the counter where it began.
  const int start = ShowCursor(TRUE) - 1;
  EXPECT_EQ(ShowCursor(FALSE), start);
  EXPECT_EQ(ShowCursor(FALSE), start - 1);
  EXPECT_EQ(ShowCursor(TRUE), start);

  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  // SetCursor returns the previous cursor, which is set back at the end so the test leaves the
  // current cursor as it found it.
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
  // A null point must make GetCursorPos fail rather than write.
  EXPECT_FALSE(GetCursorPos(nullptr));
}

TEST(Cursor, AgentClickMovesThePointer) {
  // A popup STATIC has no frame, so its client origin is its window origin at 100,200 and a click
  // at 7,9 leaves the pointer at 107,209.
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
