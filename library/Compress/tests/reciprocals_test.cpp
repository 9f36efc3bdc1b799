// Division by a scale through its reciprocal must be exact for every divisor
// and dividend the coder can meet: the hardest dividends sit just below and
// on each multiple of the divisor, at both ends of the range.
#include "../reciprocals.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(Reciprocals, EveryDivisorGivesTheExactQuotientAtTheEdges) {
  const compress::Reciprocals &reciprocals = compress::Reciprocals::table();
  constexpr uint32_t kLargest = (1u << 30) - 1;
  for (uint32_t divisor = 1; divisor < compress::Reciprocals::kDivisors; ++divisor) {
    const uint32_t topMultiple = kLargest / divisor * divisor;
    for (uint32_t dividend : {0u, 1u, divisor - 1, divisor, divisor + 1, topMultiple - 1, topMultiple, kLargest}) {
      ASSERT_EQ(reciprocals.divide(dividend, divisor), dividend / divisor) << dividend << " / " << divisor;
    }
  }
}

TEST(Divisor, EveryDivisorGivesTheExactQuotientAtTheEdges) {
  compress::Divisor divisor;
  for (uint32_t d = 1; d < (1u << 16); ++d) {
    divisor.set(d);
    // Dividends below 2^34 whose quotients fit 32 bits.
    const uint64_t largest = std::min((uint64_t{1} << 34) - 1, (uint64_t{d} << 32) - 1);
    const uint64_t topMultiple = largest / d * d;
    for (uint64_t dividend : {uint64_t{0}, uint64_t{1}, uint64_t{d} - 1, uint64_t{d}, uint64_t{d} + 1, topMultiple - 1,
                              topMultiple, largest}) {
      ASSERT_EQ(divisor.divide(dividend), dividend / d) << dividend << " / " << d;
    }
  }
}
