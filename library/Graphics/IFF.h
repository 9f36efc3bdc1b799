// The IFF writer, reached through the save dispatch only.
#ifndef VRX32_GRAPHICS_IFF_H
#define VRX32_GRAPHICS_IFF_H

#include <vrx32/whandle.h>

#include <vector>

namespace vrx {
// Appends one ByteRun1-packed row, ending with 0x80 when its length is odd.
void packByteRun1(const BYTE *row, int n, std::vector<BYTE> &out);
}  // namespace vrx

// 0 on success or when the file cannot be created.
int VRXWriteIFF(const char *path, WHANDLE *handle);

#endif
