#ifndef VRX32_QUANT_H
#define VRX32_QUANT_H

#include <vrx32/base.h>

#endif
