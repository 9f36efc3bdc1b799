/* Library start-up and the shared exported state. */
#ifndef VRX32_SYSTEM_H
#define VRX32_SYSTEM_H

#include <vrx32/base.h>

/* Path of the snapshot file; the program fills it at start-up. */
VRXVAR char TEMPORARYFILE[128];

#endif
