/* C runtime process and thread calls. */
#ifndef WINLAYER_PROCESS_H
#define WINLAYER_PROCESS_H

#include <windef.h>

#define _P_WAIT 0
#define _P_NOWAIT 1
#define _P_OVERLAY 2
#define _P_DETACH 4
#define P_WAIT _P_WAIT
#define P_NOWAIT _P_NOWAIT

WINLAYER_EXTERN_C WINLAYER_EXPORT uintptr_t _beginthread(void (*start)(void *), unsigned stackSize, void *argument);
WINLAYER_EXTERN_C WINLAYER_EXPORT void _endthread(void) __attribute__((noreturn));
/* Starts a program; the argument list ends with a null pointer. */
WINLAYER_EXTERN_C WINLAYER_EXPORT intptr_t _spawnl(int mode, const char *path, const char *arg0, ...);

/* "MM/DD/YY" and "HH:MM:SS" into a buffer of at least 9 bytes. */
WINLAYER_EXTERN_C WINLAYER_EXPORT char *_strdate(char *buffer);
WINLAYER_EXTERN_C WINLAYER_EXPORT char *_strtime(char *buffer);

#endif
