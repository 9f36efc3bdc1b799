// The five methods behind one face, so that a test can run over all of them.
#ifndef VRX_COMPRESS_TESTS_CODECS_H
#define VRX_COMPRESS_TESTS_CODECS_H

#include <vrx32/compress.h>

#include "../bounded.h"
#include "corpus.h"

#include <string>
#include <vector>

struct Codec {
  const char *name;
  unsigned char signature;
  int (*compress)(const BYTE *, BYTE *, int);
  // Exported expander; `len` is used only by the method that needs it.
  int (*expand)(const BYTE *, BYTE *, int len);
  // Bounded expander.
  int (*expandBounded)(const BYTE *, int, BYTE *, int);
  // The success value of an expander for `len` bytes.
  int (*expandedResult)(int len);
};

inline int countResult(int len) { return len; }
inline int zeroResult(int) { return 0; }

inline const std::vector<Codec> &allCodecs() {
  static const std::vector<Codec> codecs = {
      {"lzss", 0x66, VRXCompress_lzss, [](const BYTE *s, BYTE *d, int) { return VRXExpand_lzss(s, d); },
       compress::expandLzss, countResult},
      {"lzari", 0x6E, VRXCompress_lzari, VRXExpand_lzari, compress::expandLzari, zeroResult},
      {"lzw15v", 0x68, VRXCompress_lzw15v, [](const BYTE *s, BYTE *d, int) { return VRXExpand_lzw15v(s, d); },
       compress::expandLzw15v, countResult},
      {"ahuff", 0x64, VRXCompress_ahuff, [](const BYTE *s, BYTE *d, int) { return VRXExpand_ahuff(s, d); },
       compress::expandAhuff, countResult},
      {"arith1e", 0x69, VRXCompress_arith1e, [](const BYTE *s, BYTE *d, int) { return VRXExpand_arith1e(s, d); },
       compress::expandArith1e, countResult},
  };
  return codecs;
}

// Compressed form, sized exactly to what the compressor reports.
inline corpus::Bytes compressWith(const Codec &codec, const corpus::Bytes &input) {
  corpus::Bytes out(input.size() * 2 + 64);
  const int size = codec.compress(input.data(), out.data(), static_cast<int>(input.size()));
  out.resize(static_cast<size_t>(size));
  return out;
}

#endif
