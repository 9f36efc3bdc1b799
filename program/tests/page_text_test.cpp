/*
 * Checks extractPageText, which copies a page into a caller's buffer as plain text. It drops tags,
 * entities and control bytes, and it ends a line where tags break the text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_text.h"

using namespace vorlix;

namespace {

std::string extract(std::string page, size_t capacity = 32000) {
  std::vector<char> output(capacity);
  const size_t length = extractPageText(page.data(), page.size(), output.data(), output.size());
  // The length returned excludes the terminating NUL, which must sit right after it.
  EXPECT_EQ(output[length], '\0');
  return std::string(output.data(), length);
}

struct Case {
  const char *page;
  const char *text;
};

const Case kCases[] = {
    {"<HTML><BODY>Thank you</BODY></HTML>", "Thank you\r\n"},
    {"<P>One</P><P>Two</P>", "One\r\nTwo\r\n"},
    {"A</B></C>B", "A\r\nB"},  // one line break per run of text
    {"Fish &amp; chips&nbsp;!", "Fish  chips!"},
    {"a|b", "a b"},
    {"x\r\n\ty\x80\xff"
     "z",
     "xyz"},
    {"cut &amp", "cut "},  // an entity that never ends stops the scan
    {"open <tag", "open "},
    {"<a href=\"/x\">link</a>", "\r\nlink\r\n"},
};

TEST(PageText, TagsEntitiesAndControlBytesGivePlainText) {
  for (const Case &c : kCases) EXPECT_EQ(extract(c.page), c.text) << c.page;
  EXPECT_EQ(extract(std::string("before\0<b>after", 15)), "beforeafter") << "a NUL is dropped, not the end";
}

TEST(PageText, BarsBecomeBlanksInThePageToo) {
  std::string page = "a|b";
  char output[8];
  extractPageText(page.data(), page.size(), output, sizeof output);
  // The page itself is rewritten: each bar becomes a blank in place.
  EXPECT_EQ(page, "a b");
}

TEST(PageText, OutputStopsAtItsCapacity) {
  // A 32000-byte buffer keeps 31999 characters and the NUL.
  EXPECT_EQ(extract(std::string(40000, 'x')), std::string(31999, 'x'));
  EXPECT_EQ(extract("abcdef", 4), "abc");
}

}  // namespace
