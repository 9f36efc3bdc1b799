/* Order-1 arithmetic coding with escapes.

   Stream: 'i', then the coded symbols, the flush bits and 16 zero bits.
   Each byte is coded with the counts of the byte before it; a byte never
   seen after that one goes out as an escape in that context and then in a
   flat table of all symbols. The end symbol closes the stream. Coder bounds
   are 16 bits with underflow bits held back until the top bits settle. */
#include "bitio.h"
#include "bounded.h"
#include "counts.h"
#include "parked.h"

#include <vrx32/report.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kEscape = 256;
constexpr int kEndOfStream = 257;
constexpr int kTotals = 259;    // totals[258] is the scale
constexpr int kContexts = 257;  // the previous byte, then the flat fallback
constexpr int kFallback = 256;
constexpr uint32_t kMaxScale = 16383;  // keeps range * total within 32 bits
constexpr BYTE kSignature = 0x69;
// The decoder holds 16 bits ahead; the flush and its 16 zero bits cover all but the last byte.
constexpr size_t kLookAheadSlack = 1;

using Table = uint32_t[kTotals];

/* The counts of every context, each set up on its first use: a short input
   touches a few of the 257 tables, not all of them. */
class Model {
 public:
  /* Failing to get the tables ends the application through the fatal path. */
  Model() : tables_(compress::Parked<Table>::take()) {
    if (tables_ == nullptr) tables_ = static_cast<Table *>(std::malloc(sizeof(Table) * kContexts));
    if (tables_ == nullptr)
      VRXErrorex("Compress/Arith1e", 174, "initialize_model", "Failure allocating context",
                 static_cast<int>(GetLastError()));
    for (uint32_t i = 0; i < kTotals; ++i) tables_[kFallback][i] = i;
  }
  ~Model() { compress::Parked<Table>::park(tables_); }
  Model(const Model &) = delete;
  Model &operator=(const Model &) = delete;

  uint32_t *operator[](int context) {
    if (context != kFallback && !ready_[context]) {
      std::fill(tables_[context], tables_[context] + kTotals, 0u);
      tables_[context][kEndOfStream] = 1;
      tables_[context][kEndOfStream + 1] = 1;
      ready_[context] = true;
    }
    return tables_[context];
  }

 private:
  Table *tables_;
  bool ready_[kFallback] = {};
};

void updateModel(uint32_t *totals, int symbol) {
  compress::addOneToEach(totals + symbol + 1, static_cast<size_t>(kTotals - symbol - 1));
  if (totals[kTotals - 1] < kMaxScale) return;
  for (int i = 1; i < kTotals; ++i) totals[i] /= 2;
  totals[kEndOfStream] = totals[kEscape] + 1;
  totals[kEndOfStream + 1] = totals[kEndOfStream] + 1;
}

struct Encoder {
  compress::BitWriter out;
  uint16_t low = 0;
  uint16_t high = 0xFFFF;
  uint32_t underflow = 0;

  void putWithUnderflow(unsigned bit) {
    out.putBit(bit);
    for (; underflow > 0; --underflow) out.putBit(!bit);
  }
  void encode(uint32_t lo, uint32_t hi, uint32_t scale) {
    const uint32_t range = static_cast<uint32_t>(high - low) + 1;
    high = static_cast<uint16_t>(low + range * hi / scale - 1);
    low = static_cast<uint16_t>(low + range * lo / scale);
    for (;;) {
      if (((high ^ low) & 0x8000) == 0) {
        putWithUnderflow((high >> 15) & 1u);
      } else if ((low & 0x4000) && !(high & 0x4000)) {
        ++underflow;
        low &= 0x3FFF;
        high |= 0x4000;
      } else {
        return;
      }
      low = static_cast<uint16_t>(low << 1);
      high = static_cast<uint16_t>((high << 1) | 1);
    }
  }
  void encodeSymbol(Model &model, int context, int symbol) {
    const uint32_t *totals = model[context];
    if (totals[symbol] == totals[symbol + 1]) {
      encode(totals[kEscape], totals[kEscape + 1], totals[kTotals - 1]);
      totals = model[kFallback];
    }
    encode(totals[symbol], totals[symbol + 1], totals[kTotals - 1]);
  }
  void flush() {
    const unsigned bit = (low >> 14) & 1u;
    out.putBit(bit);
    for (uint32_t i = 0; i <= underflow; ++i) out.putBit(!bit);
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
  compress::BitReader in;
  uint16_t low = 0;
  uint16_t high = 0xFFFF;
  uint16_t code = 0;

  /* The symbol whose range holds the code, taken out of the stream; -1 on damage. */
  int decode(const uint32_t *totals) {
    const uint32_t scale = totals[kTotals - 1];
    const uint32_t range = static_cast<uint32_t>(high - low) + 1;
    const uint32_t offset = static_cast<uint16_t>(code - low);
    const uint32_t count = ((offset + 1) * scale - 1) / range;
    if (count >= scale) return -1;
    const int symbol = static_cast<int>(std::upper_bound(totals + 1, totals + kTotals, count) - (totals + 1));
    high = static_cast<uint16_t>(low + range * totals[symbol + 1] / scale - 1);
    low = static_cast<uint16_t>(low + range * totals[symbol] / scale);
    for (;;) {
      if ((high ^ low) & 0x8000) {
        if (!((low & 0x4000) && !(high & 0x4000))) return symbol;
        code ^= 0x4000;
        low &= 0x3FFF;
        high |= 0x4000;
      }
      low = static_cast<uint16_t>(low << 1);
      high = static_cast<uint16_t>((high << 1) | 1);
      code = static_cast<uint16_t>((code << 1) | in.getBit());
    }
  }
};

int expand(const BYTE *source, size_t sourceLength, BYTE *dest, size_t capacity) {
  if (sourceLength == 0 || source[0] != kSignature) return -1;
  Decoder decoder;
  decoder.in.start(source + 1, sourceLength - 1, kLookAheadSlack);
  Model model;
  decoder.code = static_cast<uint16_t>(decoder.in.getBits(16));
  size_t count = 0;
  int context = 0;
  int result = -1;
  for (;;) {
    int symbol = decoder.decode(model[context]);
    // The flat table never codes an escape: one there is damage.
    if (symbol == kEscape) symbol = decoder.decode(model[kFallback]);
    if (symbol < 0 || symbol == kEscape || decoder.in.failed) break;
    if (symbol == kEndOfStream) {
      result = static_cast<int>(count);
      break;
    }
    if (count == capacity) break;
    dest[count++] = static_cast<BYTE>(symbol);
    updateModel(model[context], symbol);
    context = symbol;
  }
  decoder.in.publish();
  return result;
}

}  // namespace

int compress::expandArith1e(const BYTE *source, int sourceLength, BYTE *dest, int destCapacity) {
  if (sourceLength < 0 || destCapacity < 0) return -1;
  return expand(source, static_cast<size_t>(sourceLength), dest, static_cast<size_t>(destCapacity));
}

int VRXExpand_arith1e(const BYTE *source, BYTE *dest) { return expand(source, SIZE_MAX, dest, SIZE_MAX); }
