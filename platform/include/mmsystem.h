/* Multimedia timers: the system time, capabilities, periodic and one-shot timer events that
   run on the layer's timer thread, and the timer resolution requests. */
#ifndef WINLAYER_MMSYSTEM_H
#define WINLAYER_MMSYSTEM_H

#include <windef.h>

#define WINMMAPI WINLAYER_EXTERN_C WINLAYER_EXPORT

typedef UINT MMRESULT;

#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_INVALPARAM 11

#define TIMERR_BASE 96
#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO (TIMERR_BASE + 1)
#define TIMERR_STRUCT (TIMERR_BASE + 33)

/* Kinds of timeSetEvent. */
#define TIME_ONESHOT 0x0000
#define TIME_PERIODIC 0x0001
#define TIME_CALLBACK_FUNCTION 0x0000

typedef struct timecaps_tag {
  UINT wPeriodMin;
  UINT wPeriodMax;
} TIMECAPS, *PTIMECAPS, *LPTIMECAPS;

typedef void(CALLBACK *LPTIMECALLBACK)(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR reserved1,
                                       DWORD_PTR reserved2);

WINMMAPI MMRESULT WINAPI timeGetDevCaps(LPTIMECAPS caps, UINT size);
/* Milliseconds since the process started, at the layer's pace (as GetTickCount). */
WINMMAPI DWORD WINAPI timeGetTime(void);
/* Starts a timer event: `callback` runs on the timer thread after `delay`
   milliseconds (of the layer's pace), once or every `delay` milliseconds.
   Returns the event's identifier, or 0 when it cannot be started. */
WINMMAPI MMRESULT WINAPI timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user, UINT kind);
/* Stops an event; once it returns, its callback is not running and will not
   run again (unless called from that very callback). */
WINMMAPI MMRESULT WINAPI timeKillEvent(UINT timerId);
WINMMAPI MMRESULT WINAPI timeBeginPeriod(UINT period);
WINMMAPI MMRESULT WINAPI timeEndPeriod(UINT period);

#endif
