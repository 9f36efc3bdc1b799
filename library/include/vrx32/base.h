/* Common ground of the library's interface: the platform types and the
   export marker of every function and variable. */
#ifndef VRX32_BASE_H
#define VRX32_BASE_H

#include <windows.h>

#ifdef __cplusplus
#define VRX_EXTERN_C extern "C"
#else
#define VRX_EXTERN_C extern
#endif
#define VRXAPI VRX_EXTERN_C __attribute__((visibility("default")))
/* An exported variable: declared here, defined once in its module. */
#define VRXVAR VRX_EXTERN_C __attribute__((visibility("default")))

#endif
