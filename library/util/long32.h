// Number texts read into 32-bit values as they were when `long` had 32 bits:
// a value out of that range clamps to its end (and sets ERANGE) instead of
// wrapping, as strtol did.
#ifndef VRX32_UTIL_LONG32_H
#define VRX32_UTIL_LONG32_H

#include <windef.h>

namespace vrx {

// strtol with a 32-bit long: leading blanks, a sign, digits of `base` (0 also
// takes the 0x and 0 prefixes); 0 when there are no digits.
LONG strtol32(const char *text, int base);

}  // namespace vrx

#endif
