/* Error reporting and the diagnostic console. */
#ifndef VRX32_REPORT_H
#define VRX32_REPORT_H

#include <vrx32/base.h>

/* 1 while the console is open. */
VRXVAR int VRXConsole;

/* A report the caller survives: visible only in the open console; 0 when closed. */
VRXAPI int VRXWarningex(const char *source, int line, const char *function, const char *message, int error);
/* A fatal report: a message box, then the library's orderly end. */
VRXAPI void VRXErrorex(const char *source, int line, const char *function, const char *message, int error)
    __attribute__((noreturn));

#endif
