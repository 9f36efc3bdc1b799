/* Placeholder until the coder lands. */
#include "bounded.h"

int VRXCompress_lzari(const BYTE *, BYTE *, int) { return 0; }
int VRXExpand_lzari(const BYTE *, BYTE *, int) { return -1; }

namespace compress {
int expandLzari(const BYTE *, int, BYTE *, int) { return -1; }
}  // namespace compress
