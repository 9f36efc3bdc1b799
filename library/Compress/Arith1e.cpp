/* Placeholder until the coder lands. */
#include "bounded.h"

int VRXCompress_arith1e(const BYTE *, BYTE *, int) { return 0; }
int VRXExpand_arith1e(const BYTE *, BYTE *) { return -1; }

namespace compress {
int expandArith1e(const BYTE *, int, BYTE *, int) { return -1; }
}  // namespace compress
