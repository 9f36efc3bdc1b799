/*
 * Tests how VRXSaveAnyPicFormat picks a writer from the extension of the path's last component, in
 * any letter case. It also tests how it refuses null arguments and unknown or doubly dotted names.
 * Before writing PCX it asks through the message box that the agent answers from its queue. IFF
 * output is checked down to its ByteRun1 body, chunk sizes and TINY chunk. A last test runs all
 * six writers under a file-size limit: each must leave the file it would replace byte for byte,
 * and with no limit it must keep that file's permissions.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <testsupport/file_size_limit.h>
#include <testsupport/files.h>
#include <vrx32.h>
#include <winlayer/agent.h>
#include <winlayer/screen.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

#include "../../Video/tests/reports.h"
#include "picturefiles.h"

namespace {

class SaveAny : public imagetests::PictureFiles {};

// The handle is 4 x 2 at 16 bits, and no pixel block is passed.
WHANDLE *smallPicture() { return VRXNewWhandle(4, 2, 16, nullptr); }

}  // namespace

TEST_F(SaveAny, PicksTheWriterByExtensionInAnyCaseAndKeepsThePath) {
  WHANDLE *handle = smallPicture();
  ASSERT_NE(handle, nullptr);
  // A dotted folder name does not stand for the extension.
  const std::string folder = dir.file("v1.0");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const struct {
    const char *name;
    const char *magic;
  } cases[] = {{"shot.bmp", "BM"}, {"SHOT2.BMP", "BM"}, {"Mixed.Bmp", "BM"}, {"shot.tif", "II"}, {"SHOT.TIF", "II"}};
  for (const auto &c : cases) {
    const std::string path = folder + "/" + c.name;
    char text[512];
    // The path goes into a writable buffer, and the call must leave that buffer as it was.
    std::strcpy(text, path.c_str());
    EXPECT_EQ(VRXSaveAnyPicFormat(text, handle), 0) << c.name;
    EXPECT_EQ(std::string(text), path);
    EXPECT_EQ(testsupport::readFile(path).substr(0, 2), c.magic) << c.name;
  }
  // JPEG answers with the final conversion's bitmap.
  const std::string jpeg = folder + "/photo.Jpg";
  // Only the JPEG writer's failure value, 1, is ruled out. FF D8 below is the JPEG start marker.
  EXPECT_NE(VRXSaveAnyPicFormat(jpeg.c_str(), handle), 1);
  EXPECT_EQ(testsupport::readFile(jpeg).substr(0, 2), "\xFF\xD8");
}

TEST_F(SaveAny, RefusesBadHandlesAndUnknownExtensions) {
  imagetests::ConsoleReports console;
  WHANDLE *handle = smallPicture();
  // Both null cases answer 0; the bad handle also leaves a console report.
  EXPECT_EQ(VRXSaveAnyPicFormat(dir.file("x.bmp").c_str(), nullptr), 0);
  EXPECT_EQ(VRXSaveAnyPicFormat(nullptr, handle), 0);
  EXPECT_TRUE(console.saw("Graphics/SaveAny", 72, "VRXSaveAnyPicFormat", "You tryied use a bad VRXWHANDLE"));
  // A name with a second dot is refused like an unknown extension, and no file is created for it.
  for (const char *name : {"my.pic.bmp", "anim.gif", "noextension"}) {
    EXPECT_EQ(VRXSaveAnyPicFormat(dir.file(name).c_str(), handle), 0) << name;
    EXPECT_FALSE(testsupport::fileExists(dir.file(name))) << name;
  }
  EXPECT_TRUE(console.saw("Graphics/SaveAny", 38, "VRXSaveAnyPicFormat", "Try to save a picture"));
  EXPECT_TRUE(console.saw("Graphics/SaveAny", 75, "VRXSaveAnyPicFormat", "Error : file format not supported:"));
}

TEST_F(SaveAny, AsksBeforeWritingPcx) {
  WHANDLE *handle = smallPicture();
  const std::string path = dir.file("shot.PCX");
  winlayer::agent::reset();
  // The queued answers are used in order, one per prompt: cancel first, then OK.
  winlayer::agent::queueMessageBoxAnswer(IDCANCEL);
  EXPECT_EQ(VRXSaveAnyPicFormat(path.c_str(), handle), 0);
  EXPECT_FALSE(testsupport::fileExists(path));
  winlayer::agent::queueMessageBoxAnswer(IDOK);
  EXPECT_NE(VRXSaveAnyPicFormat(path.c_str(), handle), 1);
  // The first byte, 0x0A, is the PCX marker.
  EXPECT_EQ(testsupport::readFile(path).substr(0, 1), "\x0A");
  const auto transcript = winlayer::agent::transcript();
  // Each of the two calls asked once, and the agent recorded both prompts.
  ASSERT_EQ(transcript.size(), 2u);
  EXPECT_EQ(transcript[0].caption, "WARNING : ");
  EXPECT_EQ(transcript[0].text, "This file already exists. | Do you want to replace it ?");
  winlayer::agent::reset();
}

TEST_F(SaveAny, WritesIffTopRowFirstWithByteRun1) {
  // 200 x 2 palette picture: top row all 5, bottom row all 6.
  BYTE *block = static_cast<BYTE *>(GlobalAlloc(GMEM_FIXED, 400));
  std::memset(block, 5, 200);
  std::memset(block + 200, 6, 200);
  WHANDLE *handle = VRXNewWhandle(200, 2, 8, block);
  const std::string path = dir.file("pic.iff");
  EXPECT_EQ(VRXSaveAnyPicFormat(path.c_str(), handle), 0);
  const std::string file = testsupport::readFile(path);
  ASSERT_EQ(file.substr(0, 4), "FORM");
  EXPECT_EQ(file.substr(8, 8), "PBM BMHD");
  const size_t body = file.find("BODY");
  ASSERT_NE(body, std::string::npos);
  // 128 equal bytes as 81 xx, the other 72 as B9 xx.
  EXPECT_EQ(file.substr(body + 4), std::string("\0\0\0\x08\x81\x05\xB9\x05\x81\x06\xB9\x06", 12));
  // The FORM size counts everything after its own tag and size field, so it is the file size minus
  // 8. It is stored big-endian, and here it needs only the low two bytes.
  const size_t total = file.size() - 8;
  EXPECT_EQ(file.substr(4, 4), std::string({0, 0, static_cast<char>(total >> 8), static_cast<char>(total & 0xFF)}));
  const size_t tiny = file.find("TINY");
  ASSERT_NE(tiny, std::string::npos);
  // After the TINY tag and its 4-byte size come two big-endian words, 80 and 50.
  EXPECT_EQ(file.substr(tiny + 8, 4), std::string("\0\x50\0\x32", 4));
}

// A write that cannot finish (here a file-size limit, as a full disk would)
// leaves the file it would have replaced as it was, and nothing beside it; a
// write that finishes keeps the replaced file's permissions.
TEST_F(SaveAny, EveryWriterKeepsTheFileItWouldReplaceWhenItCannotFinish) {
  imagetests::ConsoleReports console;
  WHANDLE *handle = VRXNewWhandle(16, 16, 24, nullptr);
  ASSERT_NE(handle, nullptr);
  const size_t stride = static_cast<size_t>(handle->bm->bmWidthBytes + handle->rowPad);
  // Varied bytes give files past the 100-byte limit, so the limit is hit during every write.
  for (size_t i = 0; i < stride * 16; ++i) handle->bits[i] = static_cast<BYTE>(i * 97 + (i >> 3) * 31);
  const struct {
    const char *name;
    std::function<INT_PTR(const char *)> write;
    INT_PTR failure;  // what the writer answers when it fails; 0 when it answers nothing else
  } writers[] = {
      {"keep.bmp", [&](const char *path) { return static_cast<INT_PTR>(VRXWriteBMP(path, handle)); }, EOF},
      {"keep.gif", [&](const char *path) { return static_cast<INT_PTR>(VRXWriteGIF(path, handle)); }, 0},
      {"keep.iff", [&](const char *path) { return static_cast<INT_PTR>(VRXSaveAnyPicFormat(path, handle)); }, EOF},
      {"keep.jpg", [&](const char *path) { return VRXWriteJPG(path, handle, 75); }, 1},
      {"keep.pcx", [&](const char *path) { return VRXWritePCX(path, handle); }, 1},
      {"keep.tif", [&](const char *path) { return static_cast<INT_PTR>(VRXWriteTIF(path, handle, 1)); }, -4},
  };
  for (const auto &writer : writers) {
    const std::string path = dir.file(writer.name);
    testsupport::writeFile(path, "precious");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    INT_PTR result;
    {
      // The limit lasts only to the end of this block, so the second write below runs without it.
      const testsupport::FileSizeLimit limit(100);
      result = writer.write(path.c_str());
    }
    EXPECT_EQ(testsupport::readFile(path), "precious") << writer.name;
    // For GIF, failure is 0, so its result under the limit is not checked.
    if (writer.failure != 0) {
      EXPECT_EQ(result, writer.failure) << writer.name;
    }

    // For GIF the write must only not answer -1; every other writer must not answer its own
    // failure value.
    EXPECT_NE(writer.write(path.c_str()), writer.failure == 0 ? -1 : writer.failure) << writer.name;
    // More than 100 bytes shows the unlimited write really replaced "precious".
    EXPECT_GT(testsupport::readFile(path).size(), 100u) << writer.name;
    struct stat written;
    ASSERT_EQ(stat(path.c_str(), &written), 0);
    // The replaced file's mode, 0640, must be kept.
    EXPECT_EQ(written.st_mode & 07777, mode_t{0640}) << writer.name;
  }
  size_t entries = 0;
  // There is one regular file per writer, so no partial or temporary file was left beside them.
  for (const auto &entry : std::filesystem::directory_iterator(dir.path())) entries += entry.is_regular_file();
  EXPECT_EQ(entries, std::size(writers));
}
