/* Placeholder until the coder lands. */
#include "bounded.h"

int VRXCompress_lzss(const BYTE *, BYTE *, int) { return 0; }
int VRXExpand_lzss(const BYTE *, BYTE *) { return -1; }

namespace compress {
int expandLzss(const BYTE *, int, BYTE *, int) { return -1; }
}  // namespace compress
