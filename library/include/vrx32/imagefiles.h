#ifndef VRX32_IMAGEFILES_H
#define VRX32_IMAGEFILES_H

#include <vrx32/base.h>

#endif
