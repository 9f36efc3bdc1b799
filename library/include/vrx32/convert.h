#ifndef VRX32_CONVERT_H
#define VRX32_CONVERT_H

#include <vrx32/base.h>

#endif
