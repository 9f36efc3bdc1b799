#include <winlayer/ansi_code_page.h>

#include <gtest/gtest.h>

using winlayer::text::ansiFromUtf8;
using winlayer::text::utf8FromAnsi;

TEST(AnsiCodePage, TextGoesToUtf8AndBack) {
  struct Case {
    std::string ansi, utf8;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"Gr\xFC\xDF"
       "e",
       "Gr\xC3\xBC\xC3\x9F"
       "e"},
      {"\x80 \x9F \xFF", "\xE2\x82\xAC \xC5\xB8 \xC3\xBF"},  // euro sign, Y diaeresis twice
      {"\x81\x9D", "\xC2\x81\xC2\x9D"},                      // undefined bytes: their control characters
  };
  for (const Case &each : cases) {
    EXPECT_EQ(utf8FromAnsi(each.ansi), each.utf8) << each.ansi;
    EXPECT_EQ(ansiFromUtf8(each.utf8), each.ansi) << each.utf8;
  }
}

TEST(AnsiCodePage, WhatTheCodePageLacksIsLeftOut) {
  EXPECT_EQ(ansiFromUtf8("a\xE2\x88\x9E"
                         "b\xF0\x9F\x98\x80"
                         "c"),
            "abc");                           // infinity, an emoji
  EXPECT_EQ(ansiFromUtf8("ok\xC3"), "ok");    // cut at the end
  EXPECT_EQ(ansiFromUtf8("\xE2\x82x"), "x");  // cut before another character
}
