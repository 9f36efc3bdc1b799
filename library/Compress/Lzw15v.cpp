/* Placeholder until the coder lands. */
#include "bounded.h"

int VRXCompress_lzw15v(const BYTE *, BYTE *, int) { return 0; }
int VRXExpand_lzw15v(const BYTE *, BYTE *) { return -1; }

namespace compress {
int expandLzw15v(const BYTE *, int, BYTE *, int) { return -1; }
}  // namespace compress
