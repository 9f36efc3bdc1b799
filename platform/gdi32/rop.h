// Ternary raster operations: bit i of the operation's code is the result for
// pattern, source and destination bits (P << 2 | S << 1 | D).
#ifndef WINLAYER_GDI32_ROP_H
#define WINLAYER_GDI32_ROP_H

#include <cstdint>

namespace winlayer::gdi {

inline uint8_t ropCode(uint32_t rop) { return static_cast<uint8_t>(rop >> 16); }
inline bool ropUsesSource(uint8_t code) { return ((code >> 2) & 0x33) != (code & 0x33); }
inline bool ropUsesPattern(uint8_t code) { return (code >> 4) != (code & 0x0F); }

inline uint32_t applyRop(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
  switch (code) {
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFF;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x55: return ~d & 0xFFFFFF;
    case 0x5A: return p ^ d;
    default: break;
  }
  uint32_t result = 0;
  for (int i = 0; i < 8; ++i) {
    if (!(code & (1 << i))) continue;
    result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return result & 0xFFFFFF;
}

}  // namespace winlayer::gdi

#endif
