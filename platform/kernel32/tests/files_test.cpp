/*
 * Tests OpenFile with the _l calls, the missing-file prompt answered through the agent's message
 * box handler, long paths, the date and time texts, _spawnl and the errno mapping. Each OpenFile
 * test starts from a reset agent and its own temporary folder, whose files it creates and checks
 * with the layer's calls.
 */
#include <process.h>
#include <testsupport/files.h>
#include <winlayer/agent.h>
#include <winlayer/layer.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

using testsupport::TempDir;

class OpenFileTest : public ::testing::Test {
 protected:
  void SetUp() override { winlayer::agent::reset(); }
  TempDir dir;
  OFSTRUCT info{};
};

TEST_F(OpenFileTest, CreateWriteReadAndSize) {
  std::string path = dir.file("a.bin");
  HFILE file = OpenFile(path.c_str(), &info, OF_CREATE | OF_READWRITE);
  ASSERT_NE(file, HFILE_ERROR);
  EXPECT_EQ(_lwrite(file, "hello", 5), 5u);
  // The HFILE is widened into a HANDLE; small handle values are taken as descriptors.
  EXPECT_EQ(GetFileSize(reinterpret_cast<HANDLE>(intptr_t{file}), nullptr), 5u);
  EXPECT_EQ(_llseek(file, 1, 0), 1);
  char buffer[16] = {};
  // After the seek to 1 only four of the five bytes remain, so asking for 16 returns 4.
  EXPECT_EQ(_lread(file, buffer, sizeof buffer), 4u);
  EXPECT_STREQ(buffer, "ello");
  EXPECT_EQ(_lclose(file), 0);
  EXPECT_STREQ(info.szPathName, path.c_str());
}

TEST_F(OpenFileTest, MissingFileGivesErrorTwoAndItsText) {
  std::string path = dir.file("missing");
  EXPECT_EQ(OpenFile(path.c_str(), &info, OF_READ), HFILE_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(info.nErrCode, ERROR_FILE_NOT_FOUND);
  char text[256];
  ASSERT_GT(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 2, 0, text, sizeof text, nullptr), 0u);
  EXPECT_STREQ(text, "The system cannot find the file specified.\r\n");
  // OF_EXIST on a missing file fails as well.
  EXPECT_EQ(OpenFile(path.c_str(), &info, OF_EXIST), HFILE_ERROR);
}

TEST_F(OpenFileTest, PromptAsksTheUserAndRetriesOnRetry) {
  std::string path = dir.file("late.txt");
  // The handler creates the file before answering Retry, so the second open succeeds after exactly
  // one box.
  winlayer::agent::setMessageBoxHandler([&](const winlayer::agent::MessageBoxRequest &request) {
    EXPECT_EQ(request.type & MB_TYPEMASK, static_cast<UINT>(MB_RETRYCANCEL));
    testsupport::writeFile(path, "x");
    return IDRETRY;
  });
  HFILE file = OpenFile(path.c_str(), &info, OF_READ | OF_PROMPT);
  ASSERT_NE(file, HFILE_ERROR);
  _lclose(file);
  ASSERT_EQ(winlayer::agent::transcript().size(), 1u);
  EXPECT_EQ(winlayer::agent::transcript()[0].answer, "Retry");
}

TEST_F(OpenFileTest, PromptDefaultsToCancel) {
  // With no handler set the box takes its default button, Cancel, so the call fails after one box.
  EXPECT_EQ(OpenFile(dir.file("never").c_str(), &info, OF_READ | OF_PROMPT), HFILE_ERROR);
  ASSERT_EQ(winlayer::agent::transcript().size(), 1u);
  EXPECT_EQ(winlayer::agent::transcript()[0].answer, "Cancel");
}

TEST_F(OpenFileTest, LongPathsWorkUpToTheSystemLimitAndTheRecordKeepsACutCopy) {
  std::string folder = dir.path();
  for (int level = 0; level < 3; ++level) {
    // Three 100-character folders plus "/file" make a path longer than the record holds.
    folder += "/" + std::string(100, static_cast<char>('a' + level));
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  }
  const std::string path = folder + "/file";
  HFILE file = OpenFile(path.c_str(), &info, OF_CREATE | OF_WRITE);
  ASSERT_NE(file, HFILE_ERROR);
  _lclose(file);
  EXPECT_EQ(std::string(info.szPathName), path.substr(0, OFS_MAXPATHNAME - 1));
  EXPECT_NE(OpenFile(path.c_str(), &info, OF_EXIST), HFILE_ERROR);

  // The test expects this name to fail the length check with ERROR_FILENAME_EXCED_RANGE.
  const std::string overlong = dir.path() + "/" + std::string(4096, 'x');
  EXPECT_EQ(OpenFile(overlong.c_str(), &info, OF_CREATE | OF_WRITE), HFILE_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
}

TEST(DateAndTime, TextsHaveTheirFixedShape) {
  // Nine bytes hold the eight characters and the terminator.
  char date[9], time[9];
  _strdate(date);
  _strtime(time);
  EXPECT_EQ(std::string(date).size(), 8u);
  EXPECT_EQ(date[2], '/');
  EXPECT_EQ(date[5], '/');
  EXPECT_EQ(time[2], ':');
  EXPECT_EQ(time[5], ':');
}

TEST(Spawn, WaitsForTheExitCode) {
  // sh exits with 7, which _P_WAIT hands back; a program that cannot start gives -1.
  EXPECT_EQ(_spawnl(_P_WAIT, "/bin/sh", "sh", "-c", "exit 7", nullptr), 7);
  EXPECT_EQ(_spawnl(_P_WAIT, "/nonexistent/program", "program", nullptr), -1);
}

TEST(ErrorMapping, CommonErrnoValues) {
  struct Case {
    int error;
    DWORD code;
  } cases[] = {{ENOENT, 2}, {ENOTDIR, 3}, {EACCES, 5}, {ENOSPC, 112}, {EEXIST, 80}};
  for (const Case &c : cases) EXPECT_EQ(WinLayerErrorFromErrno(c.error), c.code) << c.error;
}
