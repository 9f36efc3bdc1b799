#ifndef VRX32_WHANDLE_H
#define VRX32_WHANDLE_H

#include <vrx32/base.h>

#endif
