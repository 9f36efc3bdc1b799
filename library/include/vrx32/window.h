#ifndef VRX32_WINDOW_H
#define VRX32_WINDOW_H

#include <vrx32/base.h>

#endif
