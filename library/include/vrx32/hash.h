#ifndef VRX32_HASH_H
#define VRX32_HASH_H

#include <vrx32/base.h>

#endif
