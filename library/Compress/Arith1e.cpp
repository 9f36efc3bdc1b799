/* Order-1 arithmetic coding with escapes.

   Stream: 'i', then the coded symbols, the flush bits and 16 zero bits.
   Each byte is coded with the counts of the byte before it; a byte never
   seen after that one goes out as an escape in that context and then in a
   flat table of all symbols. The end symbol closes the stream. Coder bounds
   are 16 bits with underflow bits held back until the top bits settle. */
#include "bitio.h"
#include "bounded.h"
#include "parked.h"
#include "reciprocals.h"
#include "rising_counts.h"

#include <vrx32/report.h>

#include <cstdlib>

namespace {

constexpr int kEscape = 256;
constexpr int kEndOfStream = 257;
constexpr int kTotals = 259;           // totals[258] is the scale
constexpr int kFallback = 256;         // the contexts are the previous byte, then the flat fallback
constexpr uint32_t kMaxScale = 16383;  // keeps range * total within 32 bits
constexpr uint32_t kFallbackScale = kTotals - 1;
constexpr BYTE kSignature = 0x69;
// The decoder holds 16 bits ahead; the flush and its 16 zero bits cover all but the last byte.
constexpr size_t kLookAheadSlack = 1;

using Counts = compress::RisingCounts<kTotals>;

/* The counts of every context, each set up on its first use: a short input
   touches a few of the 256 tables, not all of them. The flat fallback gives
   each symbol one count: symbol s spans s to s + 1 of 258. */
class Model {
 public:
  /* Failing to get the tables ends the application through the fatal path. */
  Model() : tables_(compress::Parked<Counts>::take()) {
    if (tables_ == nullptr) tables_ = static_cast<Counts *>(std::malloc(sizeof(Counts) * kFallback));
    if (tables_ == nullptr)
      VRXErrorex("Compress/Arith1e", 174, "initialize_model", "Failure allocating context",
                 static_cast<int>(GetLastError()));
  }
  ~Model() { compress::Parked<Counts>::park(tables_); }
  Model(const Model &) = delete;
  Model &operator=(const Model &) = delete;

  Counts &operator[](int context) {
    if (!ready_[context]) {
      tables_[context] = fresh();
      ready_[context] = true;
    }
    return tables_[context];
  }

 private:
  /* A context's first counts: only the end symbol has been seen. */
  static const Counts &fresh() {
    static const Counts counts = [] {
      uint32_t totals[kTotals] = {};
      totals[kEndOfStream] = 1;
      totals[kEndOfStream + 1] = 1;
      Counts made;
      made.assign(totals);
      return made;
    }();
    return counts;
  }

  Counts *tables_;
  bool ready_[kFallback] = {};
};

void updateModel(Counts &counts, int symbol) {
  counts.addOneFrom(symbol + 1);
  if (counts[kTotals - 1] < kMaxScale) return;
  uint32_t totals[kTotals];
  counts.copyTo(totals);
  for (int i = 1; i < kTotals; ++i) totals[i] /= 2;
  totals[kEndOfStream] = totals[kEscape] + 1;
  totals[kEndOfStream + 1] = totals[kEndOfStream] + 1;
  counts.assign(totals);
}

/* How the coder bounds move once a symbol narrowed them: `same` leading
   bits that low and high share go out, then `underflow` steps take out the
   second bit while low reads 01... and high 10..., as the bit-at-a-time loop
   would, one step after the other. */
struct Settling {
  int same;
  int underflow;
};

Settling settle(uint32_t &low, uint32_t &high) {
  const int same = __builtin_clz(((low ^ high) << 16) | 0x8000u);
  const uint32_t shiftedLow = (low << same) & 0xFFFFu;
  const uint32_t shiftedHigh = ((high << same) | ((1u << same) - 1)) & 0xFFFFu;
  // Low now reads 0... and high 1...: count the second bits where low has 1
  // and high 0, from bit 14 down.
  const int underflow = __builtin_clz(~((shiftedLow & ~shiftedHigh) << 17));
  low = (shiftedLow << underflow) & 0x7FFFu;
  high = ((shiftedHigh << underflow) | ((1u << underflow) - 1) | 0x8000u) & 0xFFFFu;
  return {same, underflow};
}

struct Encoder {
  const compress::Reciprocals &reciprocals = compress::Reciprocals::table();
  compress::BitWriter out;
  uint32_t low = 0;  // the coder's bounds, 16 bits each
  uint32_t high = 0xFFFF;
  uint32_t underflow = 0;

  /* The underflow bits held back go out after the bit that settled them. */
  void putHeldBack(unsigned bit) {
    out.putCopies(!bit, underflow);
    underflow = 0;
  }
  void encode(uint32_t lo, uint32_t hi, uint32_t scale) {
    const uint32_t range = high - low + 1;
    const uint32_t top = high = low + reciprocals.divide(range * hi, scale) - 1;
    low += reciprocals.divide(range * lo, scale);
    const Settling step = settle(low, high);
    if (step.same > 0) {
      out.putBit(top >> 15);
      putHeldBack(top >> 15);
      out.putBits(top >> (16 - step.same), static_cast<unsigned>(step.same - 1));
    }
    underflow += static_cast<uint32_t>(step.underflow);
  }
  void encodeSymbol(Model &model, int context, int symbol) {
    Counts &counts = model[context];
    const uint32_t lo = counts[symbol];
    const uint32_t hi = counts[symbol + 1];
    if (lo == hi) {
      encode(counts[kEscape], counts[kEscape + 1], counts[kTotals - 1]);
      encode(static_cast<uint32_t>(symbol), static_cast<uint32_t>(symbol) + 1, kFallbackScale);
      return;
    }
    encode(lo, hi, counts[kTotals - 1]);
  }
  void flush() {
    const unsigned bit = (low >> 14) & 1u;
    out.putBit(bit);
    ++underflow;
    putHeldBack(bit);
    out.putBits(0, 16);
  }
};

}  // namespace

int VRXCompress_arith1e(const BYTE *source, BYTE *dest, int len) {
  Encoder encoder;
  encoder.out.start(dest);
  encoder.out.putByte(kSignature);
  Model model;
  int context = 0;
  for (int i = 0; i < len; ++i) {
    const int byte = source[i];
    encoder.encodeSymbol(model, context, byte);
    updateModel(model[context], byte);
    context = byte;
  }
  encoder.encodeSymbol(model, context, kEndOfStream);
  encoder.flush();
  encoder.out.publish();
  return static_cast<int>(encoder.out.written);
}

namespace {

struct Decoder {
  const compress::Reciprocals &reciprocals = compress::Reciprocals::table();
  compress::BitReader in;
  uint64_t window = 0;     // the bytes taken so far, last in the low bits
  unsigned available = 0;  // bits of the window not yet used, fewer than 8 between calls
  uint32_t low = 0;        // the coder's bounds and the code between them, 16 bits each
  uint32_t high = 0xFFFF;
  uint32_t code = 0;

  /* The next `count` bits (up to 31), taking bytes only as they are wanted. */
  uint32_t getBits(unsigned count) {
    while (available < count) {
      window = window << 8 | in.loadByte();
      available += 8;
    }
    available -= count;
    return static_cast<uint32_t>(window >> available) & ((1u << count) - 1);
  }
  void publish() {
    in.rack = static_cast<unsigned>(window & 0xFF);
    in.leftBits = available;
    in.publish();
  }
  /* The count the code points at for this scale; scale or more on damage. */
  uint32_t target(uint32_t scale) const {
    const uint32_t range = high - low + 1;
    const uint32_t offset = (code - low) & 0xFFFFu;
    return ((offset + 1) * scale - 1) / range;
  }
  /* Takes the symbol spanning lo to hi out of the stream. */
  void narrow(uint32_t lo, uint32_t hi, uint32_t scale) {
    const uint32_t range = high - low + 1;
    high = low + reciprocals.divide(range * hi, scale) - 1;
    low += reciprocals.divide(range * lo, scale);
    const Settling step = settle(low, high);
    const unsigned shift = static_cast<unsigned>(step.same + step.underflow);
    const uint32_t shifted = (code << shift) | getBits(shift);
    // Each underflow step flips the second bit before it moves up: the last
    // one flipped stays on top.
    code = (shifted ^ (step.underflow > 0 ? 0x8000u : 0u)) & 0xFFFFu;
  }
  /* The symbol whose range holds the code, taken out of the stream; -1 on
     damage. The symbol this context gave last time is tried first, with
     products rather than the division's result: the count the code points
     at, ((offset + 1) * scale - 1) / range, lies in [lo, hi) exactly when
     lo * range < (offset + 1) * scale <= hi * range. The division still
     starts first, so that a wrong guess finds it under way. */
  int decode(Counts &counts, int guess) {
    const uint32_t scale = counts[kTotals - 1];
    const uint32_t range = high - low + 1;
    const uint32_t scaledOffset = (((code - low) & 0xFFFFu) + 1) * scale;
    const uint32_t count = (scaledOffset - 1) / range;
    const uint32_t guessLo = counts[guess];
    const uint32_t guessHi = counts[guess + 1];
    if (guessLo * range < scaledOffset && scaledOffset <= guessHi * range) {
      narrow(guessLo, guessHi, scale);
      return guess;
    }
    if (count >= scale) return -1;
    // Counts[0] is 0, at most any count.
    const int symbol = counts.countAtMost(count) - 1;
    narrow(counts[symbol], counts[symbol + 1], scale);
    return symbol;
  }
  int decodeFlat() {
    const uint32_t count = target(kFallbackScale);
    if (count >= kFallbackScale) return -1;
    narrow(count, count + 1, kFallbackScale);
    return static_cast<int>(count);
  }
};

int expand(const BYTE *source, size_t sourceLength, BYTE *dest, size_t capacity) {
  if (sourceLength == 0 || source[0] != kSignature) return -1;
  Decoder decoder;
  decoder.in.start(source + 1, sourceLength - 1, kLookAheadSlack);
  Model model;
  decoder.code = decoder.getBits(16);
  size_t count = 0;
  int context = 0;
  int result = -1;
  BYTE guesses[kFallback] = {};
  for (;;) {
    int symbol = decoder.decode(model[context], guesses[context]);
    // The flat table never codes an escape: one there is damage.
    if (symbol == kEscape) symbol = decoder.decodeFlat();
    if (symbol < 0 || symbol == kEscape || decoder.in.failed) break;
    if (symbol == kEndOfStream) {
      result = static_cast<int>(count);
      break;
    }
    if (count == capacity) break;
    dest[count++] = static_cast<BYTE>(symbol);
    guesses[context] = static_cast<BYTE>(symbol);
    updateModel(model[context], symbol);
    context = symbol;
  }
  decoder.publish();
  return result;
}

}  // namespace

int compress::expandArith1e(const BYTE *source, int sourceLength, BYTE *dest, int destCapacity) {
  if (sourceLength < 0 || destCapacity < 0) return -1;
  return expand(source, static_cast<size_t>(sourceLength), dest, static_cast<size_t>(destCapacity));
}

int VRXExpand_arith1e(const BYTE *source, BYTE *dest) { return expand(source, SIZE_MAX, dest, SIZE_MAX); }
