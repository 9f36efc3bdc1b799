// The runtime's file search: wildcards without regard to case, name order,
// and the end of the list.
#include <io.h>

#include <gtest/gtest.h>
#include <testsupport/files.h>

#include <cerrno>
#include <string>
#include <vector>

// The three files differ in case, extension and size, and b.TTF holds five bytes so that the
// lookup after the loop can tell which file it found.
TEST(FindFiles, ListsMatchesByNameThenEnds) {
  testsupport::TempDir folder;
  testsupport::writeFile(folder.file("b.TTF"), "12345");
  testsupport::writeFile(folder.file("a.ttf"), "1");
  testsupport::writeFile(folder.file("c.txt"), "");
  const struct {
    std::string pattern;
    std::vector<std::string> names;
  } cases[] = {
      {folder.path() + "/*.ttf", {"a.ttf", "b.TTF"}},
      {folder.path() + "/?.*T*", {"a.ttf", "b.TTF", "c.txt"}},
      {folder.path() + "\\c.*", {"c.txt"}},
  };
  // Expected names are in name order; "*.ttf" matches b.TTF regardless of case, "?.*T*" takes each
  // one-letter name whose extension has a T in either case, and the third pattern uses a backslash
  // as the separator.
  for (const auto &c : cases) {
    _finddata_t found{};
    std::vector<std::string> names;
    const intptr_t search = _findfirst(c.pattern.c_str(), &found);
    ASSERT_NE(search, -1) << c.pattern;
    // _findfirst has already filled found with the first match, so each name is taken before
    // asking for the next.
    do names.push_back(found.name);
    while (_findnext(search, &found) == 0);
    // The end of the list is signalled by a nonzero _findnext with errno set to ENOENT.
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(_findclose(search), 0);
    EXPECT_EQ(names, c.names) << c.pattern;
  }
  _finddata_t found{};
  // A lowercase name still finds b.TTF; its size of 5 rules out a.ttf.
  const intptr_t single = _findfirst(folder.file("b.ttf").c_str(), &found);
  ASSERT_NE(single, -1);
  EXPECT_EQ(found.size, 5u);
  EXPECT_EQ(found.attrib & _A_SUBDIR, 0u);
  EXPECT_EQ(_findclose(single), 0);
}

TEST(FindFiles, NothingMatchingFails) {
  testsupport::TempDir folder;
  _finddata_t found{};
  errno = 0;
  EXPECT_EQ(_findfirst(folder.file("*.ttf").c_str(), &found), -1);
  EXPECT_EQ(errno, ENOENT);
  // A folder that does not exist fails the same way as an empty match.
  EXPECT_EQ(_findfirst((folder.path() + "/missing/*").c_str(), &found), -1);
}
