// Division by a scale through its reciprocal must be exact for every divisor
// and dividend the coder can meet: the hardest dividends sit just below and
// on each multiple of the divisor, at both ends of the range.
#include "../reciprocals.h"

#include <gtest/gtest.h>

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
