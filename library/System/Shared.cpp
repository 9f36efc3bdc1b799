// The library's exported shared variables.
#include <vrx32/system.h>

char TEMPORARYFILE[128];
