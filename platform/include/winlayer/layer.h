/* Services of the platform layer itself, beyond the Windows interfaces:
   module registration, thread hooks, the pace of time and the process entry.
   Used by the library, the program and the tests; never by the Windows code
   paths that a real Windows build would compile. */
#ifndef WINLAYER_LAYER_H
#define WINLAYER_LAYER_H

#include <windows.h>

typedef BOOL(WINAPI *WinLayerDllEntry)(HINSTANCE instance, DWORD reason, LPVOID reserved);

/* Registers a shared library as a module: the layer gives it an instance
   handle and calls its entry with DLL_PROCESS_ATTACH now, and with the thread
   reasons around every thread that the layer starts. `anchor` is any address
   inside the library, used to find its file name. */
WINLAYER_EXTERN_C WINLAYER_EXPORT HINSTANCE WinLayerRegisterModule(const char *name, WinLayerDllEntry entry,
                                                                   const void *anchor);
/* Calls the entry with DLL_PROCESS_DETACH and forgets the module. */
WINLAYER_EXTERN_C WINLAYER_EXPORT void WinLayerUnregisterModule(HINSTANCE instance);

/* Hooks that run on every thread that the layer starts, inside it, before
   the thread's work and after it. */
typedef void (*WinLayerThreadHook)(void);
WINLAYER_EXTERN_C WINLAYER_EXPORT void WinLayerAddThreadHooks(WinLayerThreadHook attach, WinLayerThreadHook detach);

/* Pace of time: Sleep and the tick count run this many times faster than
   real time. 1 unless the environment variable WINLAYER_PACE or a test sets it. */
WINLAYER_EXTERN_C WINLAYER_EXPORT void WinLayerSetPace(double factor);
WINLAYER_EXTERN_C WINLAYER_EXPORT double WinLayerPace(void);

/* The command line that GetCommandLineA returns: the arguments after the
   program name, joined by blanks. The layer's main sets it before WinMain. */
WINLAYER_EXTERN_C WINLAYER_EXPORT void WinLayerSetCommandLine(int argc, char **argv);

/* Maps the errno of a failed C call to the Windows last-error code. */
WINLAYER_EXTERN_C WINLAYER_EXPORT DWORD WinLayerErrorFromErrno(int error);

#endif
