#ifndef VRX32_CRYPT_H
#define VRX32_CRYPT_H

#include <vrx32/base.h>

#endif
