#ifndef VRX32_DIALOG_H
#define VRX32_DIALOG_H

#include <vrx32/base.h>

#endif
