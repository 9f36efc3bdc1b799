#ifndef VRX32_INTERNET_H
#define VRX32_INTERNET_H

#include <vrx32/base.h>

#endif
