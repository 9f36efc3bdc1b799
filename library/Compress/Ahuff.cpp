/* Placeholder until the coder lands. */
#include "bounded.h"

int VRXCompress_ahuff(const BYTE *, BYTE *, int) { return 0; }
int VRXExpand_ahuff(const BYTE *, BYTE *) { return -1; }

namespace compress {
int expandAhuff(const BYTE *, int, BYTE *, int) { return -1; }
}  // namespace compress
