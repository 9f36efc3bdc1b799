#ifndef VRX32_TEXT_H
#define VRX32_TEXT_H

#include <vrx32/base.h>

#endif
