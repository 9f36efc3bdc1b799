/* Expanders that never read past `sourceLength` input bytes nor write past
   `destCapacity` output bytes: a damaged or foreign stream gives -1.
   On a well-formed stream they give what the exported expanders give and
   leave the bit-stream variables the same way. */
#ifndef VRX_COMPRESS_BOUNDED_H
#define VRX_COMPRESS_BOUNDED_H

#include <vrx32/compress.h>

// Visible outside the library so that its tests and fuzz targets reach them.
#define VRX_COMPRESS_VISIBLE __attribute__((visibility("default")))

namespace compress {

VRX_COMPRESS_VISIBLE int expandLzss(const BYTE *source, int sourceLength, BYTE *dest, int destCapacity);
/* Produces exactly `len` bytes; 0 on success. */
VRX_COMPRESS_VISIBLE int expandLzari(const BYTE *source, int sourceLength, BYTE *dest, int len);
VRX_COMPRESS_VISIBLE int expandLzw15v(const BYTE *source, int sourceLength, BYTE *dest, int destCapacity);
VRX_COMPRESS_VISIBLE int expandAhuff(const BYTE *source, int sourceLength, BYTE *dest, int destCapacity);
VRX_COMPRESS_VISIBLE int expandArith1e(const BYTE *source, int sourceLength, BYTE *dest, int destCapacity);

}  // namespace compress

#endif
