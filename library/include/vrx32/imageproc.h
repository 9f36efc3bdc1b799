/* Histograms, point and neighbourhood operations at the screen depth, and
   colour-space formulas. */
#ifndef VRX32_IMAGEPROC_H
#define VRX32_IMAGEPROC_H

#include <vrx32/base.h>
#include <vrx32/whandle.h>

/* 768 counters: red, green, blue arrays of 256. A fixed global-memory block
   that the caller frees with GlobalFree. */
VRXAPI DWORD *VRXDPNewHistogram(void);
VRXAPI void VRXDPZeroHistogram(DWORD *histogram);
/* The histogram of the handle at 24 bits; null for a null handle. */
VRXAPI DWORD *VRXDPCalculateHistogram(WHANDLE *handle, DWORD *histogram);
VRXAPI void VRXDPSmoothHistogram(DWORD *histogram);
/* flags: bit 0 red, bit 1 green, bit 2 blue. */
VRXAPI void VRXDPHistogramEqualization(WHANDLE *handle, float scale, float percent1, float percent2, float percent3,
                                       int flags, DWORD *histogram);
VRXAPI int VRXDPBrightness(WHANDLE *handle, int delta);
VRXAPI void VRXDPContrast(WHANDLE *handle, float factor);
VRXAPI void VRXDPSmoothing(WHANDLE *handle);

VRXAPI void RGB2YIQ(float r, float g, float b, float *y, float *i, float *q);
VRXAPI void YIQ2RGB(float y, float i, float q, float *r, float *g, float *b);
VRXAPI void HSV2RGB(float h, float s, float v, float *r, float *g, float *b);
VRXAPI void CIE2RGB(float x, float y, float luminance, float *r, float *g, float *b);
VRXAPI void RGB2CMY(float r, float g, float b, float *c, float *m, float *y);

#endif
