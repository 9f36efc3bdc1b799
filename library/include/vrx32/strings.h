#ifndef VRX32_STRINGS_H
#define VRX32_STRINGS_H

#include <vrx32/base.h>

#endif
