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
        {"allBytesTwice", [] {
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

    // The same input compresses to the same bytes every time.
    EXPECT_EQ(compressWith(codec(), original), packed);
}

TEST_P(RoundTrip, BoundedFormsRefuseTooLittleRoomOrStream) {
    const corpus::Bytes original = input();
    const int len = static_cast<int>(original.size());
    const corpus::Bytes packed = compressWith(codec(), original);
    if (len > 0 && codec().expandedResult(1) != 0) {
        corpus::Bytes shortOutput(original.size() - 1);
        EXPECT_EQ(codec().expandBounded(packed.data(), static_cast<int>(packed.size()), shortOutput.data(), len - 1),
                  -1);
    }
    if (packed.size() > 24) {
        // An exact-size copy lets the address checker see any read past the end.
        const corpus::Bytes half(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2));
        corpus::Bytes output(original.size());
        EXPECT_EQ(codec().expandBounded(half.data(), static_cast<int>(half.size()), output.data(), len), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(AllMethods, RoundTrip,
                         ::testing::Combine(::testing::Range<size_t>(0, 5), ::testing::Range<size_t>(0, 10)),
                         [](const ::testing::TestParamInfo<RoundTrip::ParamType> &info) {
                             return std::string(allCodecs()[std::get<0>(info.param)].name) + "_" +
                                    inputs()[std::get<1>(info.param)].name;
                         });

}  // namespace
