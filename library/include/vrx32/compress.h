#ifndef VRX32_COMPRESS_H
#define VRX32_COMPRESS_H

#include <vrx32/base.h>

#endif
