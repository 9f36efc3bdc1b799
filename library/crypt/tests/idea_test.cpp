#include <vrx32.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<WORD> words(const WORD *w, int n) { return std::vector<WORD>(w, w + n); }

TEST(Idea, PublishedVectorWordForWordAndBack) {
  const WORD key[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const WORD plain[4] = {0, 1, 2, 3};
  WORD schedule[VRX_IDEA_SCHEDULE_WORDS], inverse[VRX_IDEA_SCHEDULE_WORDS];
  VRXExpandIdealKey(key, schedule);
  // The first subkeys are the key itself; the next group starts 25 bits on.
  EXPECT_EQ(words(schedule, 8), words(key, 8));
  EXPECT_EQ(schedule[8], 0x0400);
  WORD cipher[4];
  VRXIdea_crypt(plain, cipher, schedule);
  EXPECT_EQ(words(cipher, 4), (std::vector<WORD>{4603, 60715, 408, 28133}));
  VRXInvertIdeaKey(schedule, inverse);
  VRXIdea_crypt(cipher, cipher, inverse);
  EXPECT_EQ(words(cipher, 4), words(plain, 4));
}

TEST(Idea, ExtremeWordsSurviveTheRoundTrip) {
  // 0 stands for 65536 in the multiplications; keys and data full of 0 and
  // 0xFFFF exercise both ends of the modular arithmetic.
  const WORD keys[][8] = {{0, 0, 0, 0, 0, 0, 0, 0},
                          {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
                          {0x0001, 0x0000, 0xFFFF, 0x8000, 0x7FFF, 0x1234, 0xABCD, 0x0002}};
  const WORD blocks[][4] = {{0, 0, 0, 0}, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, {1, 0xFFFF, 0, 0x8001}};
  for (const auto &key : keys) {
    WORD schedule[VRX_IDEA_SCHEDULE_WORDS], inverse[VRX_IDEA_SCHEDULE_WORDS];
    VRXExpandIdealKey(key, schedule);
    VRXInvertIdeaKey(schedule, inverse);
    for (const auto &block : blocks) {
      WORD cipher[4], back[4];
      VRXIdea_crypt(block, cipher, schedule);
      VRXIdea_crypt(cipher, back, inverse);
      EXPECT_EQ(words(back, 4), words(block, 4));
    }
  }
}

}  // namespace
