/* Division by a coder's scale as a multiplication: for every divisor below
   2^14 and every dividend below 2^30, the dividend times the divisor's
   reciprocal rounded up, shifted down by 44, is the quotient exactly (the
   rounding error times any such dividend stays below one unit of 2^-44).
   A multiplication waits a few cycles where a division waits a dozen or
   more, on the path from one symbol to the next. */
#ifndef VRX_COMPRESS_RECIPROCALS_H
#define VRX_COMPRESS_RECIPROCALS_H

#include <cstdint>

namespace compress {

class Reciprocals {
 public:
  static constexpr uint32_t kDivisors = 1u << 14;
  static constexpr int kShift = 44;

  /* The table, made once per process. */
  static const Reciprocals &table() {
    static const Reciprocals made;
    return made;
  }
  /* dividend / divisor, for a dividend below 2^30 and a divisor from 1 below kDivisors. */
  uint32_t divide(uint32_t dividend, uint32_t divisor) const {
    return static_cast<uint32_t>((static_cast<unsigned __int128>(dividend) * magic_[divisor]) >> kShift);
  }

 private:
  Reciprocals() {
    magic_[0] = 0;
    for (uint32_t divisor = 1; divisor < kDivisors; ++divisor) magic_[divisor] = (uint64_t{1} << kShift) / divisor + 1;
  }
  uint64_t magic_[kDivisors];
};

/* Division by a divisor kept for a while, as a multiplication: for every
   divisor below 2^16 and every dividend below 2^34, the dividend times the
   divisor's reciprocal rounded up, shifted down by 52, is the quotient
   exactly. The rounded reciprocal is 1/d + e/(d * 2^52) with 0 < e <= d, so
   the product passes x/d by at most x/2^52 < 2^-18, less than the 1/d by
   which the fraction of x/d stays clear of the next whole number. */
class Divisor {
 public:
  static constexpr int kShift = 52;

  void set(uint32_t divisor) { magic_ = (uint64_t{1} << kShift) / divisor + 1; }
  /* dividend / divisor, for a dividend below 2^34 whose quotient fits 32 bits. */
  uint32_t divide(uint64_t dividend) const {
    return static_cast<uint32_t>((static_cast<unsigned __int128>(dividend) * magic_) >> kShift);
  }

 private:
  uint64_t magic_ = 0;
};

}  // namespace compress

#endif
