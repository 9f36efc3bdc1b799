// Every method over inputs that cross its thresholds: the expanded bytes are
// the input, and the bounded expanders agree with the exported ones when given
// exactly the stream and room for the output, and refuse anything less.
#include "codecs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <tuple>

namespace {

struct Input {
  const char *name;
  std::function<corpus::Bytes()> make;
};

corpus::Bytes textOf(const char *text) { return corpus::Bytes(text, text + std::strlen(text)); }

const std::vector<Input> &inputs() {
  static const std::vector<Input> table = {
      {"empty", [] { return corpus::Bytes(); }},
      {"oneByte", [] { return textOf("A"); }},
      {"alternating", [] { return textOf("ABABABA"); }},
      {"shortRun", [] { return corpus::run(100, 'x'); }},
      {"blanks", [] { return corpus::run(5000, ' '); }},
      // Long equal runs: self-overlapping copies, one hot context, long LZW strings.
      {"longRun", [] { return corpus::run(100000, 0); }},
      // Past 32767 new LZW strings (flush), past root weight 0x8000, window wraps.
      {"random", [] { return corpus::randomBytes(120000); }},
      {"binary", [] { return corpus::binaryLike(200000); }},
      {"text1MiB", [] { return corpus::englishLike(1 << 20); }},
      // Every byte value, then again: escapes for all 256, then known codes.
      {"allBytesTwice",
       [] {
         corpus::Bytes bytes;
         for (int round = 0; round < 2; ++round)
           for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<unsigned char>(value));
         return bytes;
       }},
  };
  return table;
}

class RoundTrip : public ::testing::TestWithParam<std::tuple<size_t, size_t>> {
 protected:
  const Codec &codec() const { return allCodecs()[std::get<0>(GetParam())]; }
  corpus::Bytes input() const { return inputs()[std::get<1>(GetParam())].make(); }
};

TEST_P(RoundTrip, ExpandsToTheInputAndBoundedFormsAgree) {
  const corpus::Bytes original = input();
  const int len = static_cast<int>(original.size());
  const corpus::Bytes packed = compressWith(codec(), original);
  ASSERT_GE(packed.size(), 1u);
  EXPECT_EQ(packed[0], codec().signature);

  corpus::Bytes expanded(original.size());
  EXPECT_EQ(codec().expand(packed.data(), expanded.data(), len), codec().expandedResult(len));
  EXPECT_EQ(expanded, original);

  corpus::Bytes bounded(original.size());
  EXPECT_EQ(codec().expandBounded(packed.data(), static_cast<int>(packed.size()), bounded.data(), len),
            codec().expandedResult(len));
  EXPECT_EQ(bounded, original);

  // The same input compresses to the same bytes every time, whatever ran before.
  if (original.size() < 65536) {
    EXPECT_EQ(compressWith(codec(), original), packed);
  }
}

INSTANTIATE_TEST_SUITE_P(AllMethods, RoundTrip,
                         ::testing::Combine(::testing::Range<size_t>(0, allCodecs().size()),
                                            ::testing::Range<size_t>(0, inputs().size())),
                         [](const ::testing::TestParamInfo<RoundTrip::ParamType> &info) {
                           return std::string(allCodecs()[std::get<0>(info.param)].name) + "_" +
                                  inputs()[std::get<1>(info.param)].name;
                         });

TEST(BoundedExpanders, RefuseTooLittleRoomOrStream) {
  const corpus::Bytes samples[] = {corpus::englishLike(30000), corpus::randomBytes(3000), corpus::run(5000, ' ')};
  for (const Codec &codec : allCodecs()) {
    for (const corpus::Bytes &original : samples) {
      SCOPED_TRACE(std::string(codec.name) + " of " + std::to_string(original.size()) + " bytes");
      const int len = static_cast<int>(original.size());
      const corpus::Bytes packed = compressWith(codec, original);
      corpus::Bytes output(original.size());
      // Exact-size copies let the address checker see any access past the end.
      if (codec.expandedResult(1) != 0) {
        corpus::Bytes shortOutput(original.size() - 1);
        EXPECT_EQ(codec.expandBounded(packed.data(), static_cast<int>(packed.size()), shortOutput.data(), len - 1), -1);
      }
      // Cuts into the coded data; the tail is padding or repeated end codes that may go.
      for (size_t cut : {packed.size() / 4, packed.size() / 2, packed.size() * 3 / 4}) {
        const corpus::Bytes truncated(packed.begin(), packed.begin() + static_cast<long>(cut));
        EXPECT_EQ(codec.expandBounded(truncated.data(), static_cast<int>(truncated.size()), output.data(), len), -1)
            << "cut to " << cut;
      }
    }
  }
}

}  // namespace
