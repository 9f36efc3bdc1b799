#ifndef VRX32_TIMER_H
#define VRX32_TIMER_H

#include <vrx32/base.h>

#endif
