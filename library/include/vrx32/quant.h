/* Colour quantization of a true-colour handle to 8-bit indices and a palette. */
#ifndef VRX32_QUANT_H
#define VRX32_QUANT_H

#include <vrx32/base.h>
#include <vrx32/whandle.h>

/* Method 1: Wu; 2: median cut; 3: median cut with dithering; an 8-bit
   handle is left alone. */
VRXAPI void VRXQuantize(WHANDLE *handle, int colours, int method);
/* 0; 1 for a null or already 8-bit handle. Also fills VRXIpalette. */
VRXAPI int VRXQuantizeWu(WHANDLE *handle, int colours);
/* 0; 1 for a null or already 8-bit handle; -3 when the pixels do not reach 24 bits. */
VRXAPI int VRXQuantizeFloyd(WHANDLE *handle, int colours, int dither);

#endif
