#ifndef VRX32_IMAGEPROC_H
#define VRX32_IMAGEPROC_H

#include <vrx32/base.h>

#endif
