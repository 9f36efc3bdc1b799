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

/* The console dialog "VRX Error Messages": opened once, closed by the user or by VRXConsoleClose. */
VRXAPI void VRXConsoleOpen(void);
VRXAPI void VRXConsoleClose(void);
/* Repaints the console at once; the platform's result. */
VRXAPI int VRXConsoleUpdate(void);
/* Moves the console to the top-left corner of the screen. */
VRXAPI int VRXConsoleMove(void);
/* Capacity of the console log; only while open and only above 1000 bytes. */
VRXAPI void VRXConsoleChangeBufSize(int size);

/* Texts of error codes, in VRXcBuf (the DirectDraw texts are constants). */
VRXAPI char *VRXConsoleGetWindowsErrorString(int code);
VRXAPI char *VRXConsoleGetInternetErrorString(int code);
VRXAPI const char *VRXConsoleGetDDErrorString(int code);
VRXAPI char *VRXConsoleGetLastWindowsErrorString(void);
VRXAPI char *VRXConsoleGetLastInternetErrorString(void);
VRXAPI const char *VRXConsoleGetLastDDErrorString(void);
/* Keeps the last DirectDraw result; returns it. */
VRXAPI int VRXDDError(int code);

#endif
