/*
 * Declarations only: the timer functions take a slot number, a period and a callback of the
 * multimedia timer type, the mask functions test, set, clear or toggle a slot's mask, the tick and
 * time functions wait or count, and the mouse functions manage the cursor.
 */
#ifndef VRX32_TIMER_H
#define VRX32_TIMER_H

#include <vrx32/base.h>
#include <mmsystem.h>

VRXAPI int VRXInitTimerSystem(void);
VRXAPI int VRXInitTimerFunction(int slot, int period, LPTIMECALLBACK callback);
VRXAPI void VRXKillTimerFunction(int slot);
VRXAPI int VRXInitInternalTimer(int period);
VRXAPI int VRXExitTimerSystem(void);

VRXAPI int VRXTstMaskTimer(int slot);
VRXAPI int VRXMaskTimer(int slot);
VRXAPI int VRXUnMaskTimer(int slot);
VRXAPI int VRXXORMaskTimer(int slot);
VRXAPI int VRXRunTimer(int slot);

VRXAPI int VRXWaitTick(DWORD n);
VRXAPI int VRXPushTick(void);
VRXAPI int VRXPopTick(void);

VRXAPI int VRXTimeInit(void);
VRXAPI int VRXTimeTst(void);
VRXAPI int VRXTimeWait(int n);

/* The mouse cursor; On and Off return the platform's display counter. */
VRXAPI int VRXMouseOn(void);
VRXAPI int VRXMouseOff(void);
/* VRXLoadMouse reads a cursor from a file and returns its handle, which VRXSetMouse and
   VRXFreeMouse accept. */
VRXAPI HCURSOR VRXLoadMouse(const char *file);
VRXAPI HCURSOR VRXSetMouse(HCURSOR cursor);
VRXAPI int VRXFreeMouse(HCURSOR cursor);
VRXAPI int VRXGetMouseX(void);
VRXAPI int VRXGetMouseY(void);

#endif
