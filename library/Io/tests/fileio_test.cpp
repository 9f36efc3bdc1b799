/*
 * Tests for the library's block file calls (save, load, append, exist, size, compare and patch)
 * and its wildcard path matching, run against files in a temporary directory. Each fixture test
 * starts from a fresh TempDir and a reset agent. Saves are checked for exact bytes, for atomic
 * replacement that leaves no stray files, and for keeping permissions, links and pipes in place.
 * Failures are checked as visible through the last-error value or a return code.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <testsupport/file_size_limit.h>
#include <testsupport/files.h>
#include <vrx32.h>
#include <winlayer/agent.h>

#include <gtest/gtest.h>

#include <string>

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

class BlockFileTest : public ::testing::Test {
 protected:
  // The reset clears the agent's transcript, so the missing-file test sees only its own prompt.
  void SetUp() override { winlayer::agent::reset(); }
  TempDir dir;
};

TEST_F(BlockFileTest, SaveReplacesTheWholeFileWithExactlyTheBytes) {
  std::string path = dir.file("record.bin");
  writeFile(path, std::string(5000, 'o'));
  VRXBsave(path.c_str(), "new", 3);
  EXPECT_EQ(readFile(path), "new");
  // A zero-length save must leave an empty file rather than remove the file.
  VRXBsave(path.c_str(), "", 0);
  EXPECT_TRUE(testsupport::fileExists(path));
  EXPECT_EQ(readFile(path), "");
}

TEST_F(BlockFileTest, FailedSaveKeepsTheOldFile) {
  std::string path = dir.file("keep.bin");
  writeFile(path, "precious");
  {
    // The save runs inside this scope, so the limit has ended before the file and directory are
    // checked.
    const testsupport::FileSizeLimit limit(16);
    // Zeroed first, so a nonzero value afterwards can only come from the failed save.
    SetLastError(0);
    VRXBsave(path.c_str(), std::string(100, 'n').data(), 100);
  }
  EXPECT_EQ(readFile(path), "precious");
  EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));  // the caller sees why
  // Nothing is left beside it either.
  int entries = 0;
  // Exactly one regular file means the failed save left no temporary copy beside the original.
  for (const auto &entry : std::filesystem::directory_iterator(dir.path())) entries += entry.is_regular_file();
  EXPECT_EQ(entries, 1);
  // A folder in the way is refused and stays a folder.
  VRXBsave(dir.path().c_str(), "x", 1);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
}

TEST_F(BlockFileTest, SaveKeepsThePermissionsOfWhatItReplaces) {
  // 0444 is read-only, yet the save must still replace the bytes and keep that mode.
  for (mode_t mode : {0600, 0640, 0444}) {
    std::string path = dir.file("kept.bin");
    writeFile(path, "old");
    chmod(path.c_str(), mode);
    VRXBsave(path.c_str(), "new", 3);
    struct stat saved;
    ASSERT_EQ(stat(path.c_str(), &saved), 0);
    // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits.
    EXPECT_EQ(saved.st_mode & 07777, mode);
    EXPECT_EQ(readFile(path), "new");
    // Removed so that each mode starts from a newly written file.
    std::filesystem::remove(path);
  }
  // A new file gets what the umask allows, and the umask is left alone.
  mode_t previous = umask(027);
  VRXBsave(dir.file("fresh.bin").c_str(), "x", 1);
  // umask returns the mask in force, so getting 027 back proves the save left it unchanged; the
  // call also restores the previous mask.
  EXPECT_EQ(umask(previous), mode_t{027});
  struct stat fresh;
  ASSERT_EQ(stat(dir.file("fresh.bin").c_str(), &fresh), 0);
  // 0640 is 0666 with the 027 bits cleared.
  EXPECT_EQ(fresh.st_mode & 07777, mode_t{0640});
}

TEST_F(BlockFileTest, SaveThroughALinkReplacesTheLinksTarget) {
  std::filesystem::create_directory(dir.file("real"));
  std::string target = dir.file("real/page.htm");
  writeFile(target, "old");
  // Link targets are relative and resolve from the directory holding the link.
  std::filesystem::create_symlink("real/page.htm", dir.file("link.htm"));
  std::filesystem::create_symlink("link.htm", dir.file("chain.htm"));
  std::filesystem::create_symlink("real/new.htm", dir.file("dangling.htm"));
  // chain.htm leads to link.htm and then to real/page.htm: two hops, both of which must survive as
  // links.
  VRXBsave(dir.file("chain.htm").c_str(), "new", 3);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("chain.htm")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.htm")));
  EXPECT_EQ(readFile(target), "new");
  // The dangling link's target does not exist yet; the save creates it there and leaves the link.
  VRXBsave(dir.file("dangling.htm").c_str(), "made", 4);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("dangling.htm")));
  EXPECT_EQ(readFile(dir.file("real/new.htm")), "made");
  // A loop of links is a failure the caller can see.
  std::filesystem::create_symlink("loop.htm", dir.file("loop.htm"));
  SetLastError(0);
  VRXBsave(dir.file("loop.htm").c_str(), "x", 1);
  EXPECT_NE(GetLastError(), 0u);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("loop.htm")));
}

TEST_F(BlockFileTest, SaveIntoAPipeWritesThroughItAndLeavesThePipe) {
  const std::string pipe = dir.file("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // The reading end is open first, so the save neither waits nor blocks.
  const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  VRXBsave(pipe.c_str(), "through", 7);
  // Zero-filled, so the 7 received bytes already form a terminated string.
  char received[16] = {};
  EXPECT_EQ(read(reader, received, sizeof received), 7);
  EXPECT_STREQ(received, "through");
  close(reader);
  struct stat after;
  ASSERT_EQ(lstat(pipe.c_str(), &after), 0);
  EXPECT_TRUE(S_ISFIFO(after.st_mode));  // not a plain file renamed over it
}

TEST_F(BlockFileTest, LoadReadsAtMostTheCountAndLeavesTheRestAlone) {
  std::string path = dir.file("short.bin");
  writeFile(path, "abc");
  char buffer[8] = "zzzzzzz";
  EXPECT_EQ(VRXBload(path.c_str(), buffer, 7), 3);
  // Only 3 bytes are written and no terminator is added, so the remaining 'z's stay.
  EXPECT_STREQ(buffer, "abczzzz");
  EXPECT_EQ(VRXBload(path.c_str(), buffer, 2), 2);
  char whole[8] = {};
  // A count of 0 or below reads the whole file and returns its length of 3; the 8-byte buffer
  // takes it all.
  EXPECT_EQ(VRXBload(path.c_str(), whole, 0), 3);
  EXPECT_EQ(VRXBload(path.c_str(), whole, -5), 3);
  writeFile(path, "");
  EXPECT_EQ(VRXBload(path.c_str(), whole, 5), 0);
}

TEST_F(BlockFileTest, LoadOfAMissingFileIsMinusOneAfterTheSystemPrompt) {
  char buffer[4];
  EXPECT_EQ(VRXBload(dir.file("missing").c_str(), buffer, 4), -1);
  auto seen = winlayer::agent::transcript();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].answer, "Cancel");
}

TEST_F(BlockFileTest, ExistHasTheInvertedSenseAndSizeIsMinusOneWhenMissing) {
  std::string path = dir.file("here");
  writeFile(path, std::string(1234, 'x'));
  // 0 means the file is present and -1 means it is absent.
  EXPECT_EQ(VRXExist(path.c_str()), 0);
  EXPECT_EQ(VRXExist(dir.file("gone").c_str()), -1);
  EXPECT_EQ(VRXFilesize(path.c_str()), 1234);
  EXPECT_EQ(VRXFilesize(dir.file("gone").c_str()), -1);
}

TEST_F(BlockFileTest, AppendCreatesAndExtends) {
  std::string path = dir.file("log");
  EXPECT_EQ(VRXBappend(path.c_str(), "ab", 2), 0);
  EXPECT_EQ(VRXBappend(path.c_str(), "cd", 2), 0);
  EXPECT_EQ(readFile(path), "abcd");
  EXPECT_NE(VRXBappend(dir.file("no/such/folder").c_str(), "x", 1), 0);
}

TEST_F(BlockFileTest, CompareFindsEqualAndDifferentFiles) {
  struct Case {
    std::string first, second;
    int expected;
  } cases[] = {
      {"", "", 0},
      {"same", "same", 0},
      {"same", "same!", -1},
      {std::string(40000, 'a'), std::string(39999, 'a') + "b", -1},
      {std::string(32768, 'a'), std::string(32768, 'a'), 0},
  };
  // The long cases differ only in their last byte, so all 40000 bytes must be compared; the
  // streamed size tells which case failed.
  for (const Case &c : cases) {
    writeFile(dir.file("1"), c.first);
    writeFile(dir.file("2"), c.second);
    EXPECT_EQ(VRXFcompare(dir.file("1").c_str(), dir.file("2").c_str()), c.expected) << c.first.size();
  }
  // A missing file on either side gives -1.
  EXPECT_EQ(VRXFcompare(dir.file("1").c_str(), dir.file("none").c_str()), -1);
  EXPECT_EQ(VRXFcompare(dir.file("none").c_str(), dir.file("1").c_str()), -1);
}

TEST_F(BlockFileTest, PatchCopiesTheStartOfTheSourceAtTheOffset) {
  std::string target = dir.file("target"), source = dir.file("source");
  writeFile(source, "XYZ");
  struct Case {
    int offset, maxbytes;
    std::string expected;
  } cases[] = {
      {2, 100, "abXYZfgh"},  // more than the source: the whole source
      {2, 2, "abXYefgh"},   {2, 0, "abcdefgh"},
      {2, -1, "abcdefgh"},  {7, 3, "abcdefgXYZ"},  // runs past the end: the target grows
  };
  for (const Case &c : cases) {
    writeFile(target, "abcdefgh");
    // Offset 2 with maxbytes 2 copies "XY" over "cd", giving abXYefgh; offset 7 with 3 overwrites
    // "h" and adds two bytes past the end.
    EXPECT_EQ(VRXPatchfile(target.c_str(), source.c_str(), c.offset, c.maxbytes), 0);
    EXPECT_EQ(readFile(target), c.expected) << c.offset << "," << c.maxbytes;
  }
  EXPECT_NE(VRXPatchfile(dir.file("absent").c_str(), source.c_str(), 0, 3), 0);
  // A failed patch must not create the absent target.
  EXPECT_FALSE(testsupport::fileExists(dir.file("absent")));
  EXPECT_NE(VRXPatchfile(target.c_str(), dir.file("absent").c_str(), 0, 3), 0);
}

// The table makes matching case-sensitive and whole-text. '*' takes any run and backtracks
// ("abcabd" against "*abd"). '?' takes exactly one character. "a**b" matches "a*b" but not "ab",
// so a doubled star stands for one literal star.
TEST(PathMatch, Table) {
  struct Case {
    const char *text, *pattern;
    int expected;
  } cases[] = {
      {"readme.txt", "*.txt", 1},
      {"readme.txt", "*.TXT", 0},
      {"abc", "a?c", 1},
      {"ac", "a?c", 0},
      {"anything", "*", 1},
      {"", "", 1},
      {"", "*", 1},
      {"a", "", 0},
      {"ab", "*?", 1},
      {"a*b", "a**b", 1},
      {"ab", "a**b", 0},
      {"abcabd", "*abd", 1},
      {"x.txt.bak", "*.txt", 0},
      {"", "?", 0},
      {"a.b.c", "*.c", 1},
  };
  for (const Case &c : cases) EXPECT_EQ(VRXPathMatch(c.text, c.pattern), c.expected) << c.text << " ~ " << c.pattern;
}
