/* Windows: a class registered and a window created in one call, the message
   loop and the centring of a window on the work area. With VRXPrevInstance
   non-zero the creating functions do nothing and return NULL; a class that
   cannot be registered or a window that cannot be created is fatal. */
#ifndef VRX32_WINDOW_H
#define VRX32_WINDOW_H

#include <vrx32/base.h>

/* The class record of VRXInitWin's window. */
VRXVAR WNDCLASSEXA VRXwndc;

/* A function handing back the window procedure of a child class. */
typedef WNDPROC (*VRXWNDPROCSOURCE)(void);

/* Positions and sizes above 0 are used as given, others left to the platform;
   the title is the class name. The main window goes into VRXhWnd. */
VRXAPI HWND VRXInitWin(const char *class_name, int x, int y, int width, int height, WNDPROC proc);
/* As VRXInitWin with the caller's class record, kept until VRXCloseWin. */
VRXAPI HWND VRXOpenWin(WNDCLASSEXA *wc, const char *class_name, int x, int y, int width, int height, WNDPROC proc);
/* A captioned child of `parent`; VRXhWnd stays as it is. */
VRXAPI HWND VRXOpenWinChild(WNDCLASSEXA *wc, const char *class_name, int x, int y, int width, int height,
                            VRXWNDPROCSOURCE get_proc, HWND parent);
/* Destroys `hwnd` and unregisters the class named in `wc`. */
VRXAPI void VRXCloseWin(WNDCLASSEXA *wc, HWND hwnd);
/* Serves the calling thread's messages through VRXmsg until the quit message; 0. */
VRXAPI int VRXWaitWin(void);
/* Moves `hwnd` to the middle of the work area; the result of the move. */
VRXAPI int VRXCenterWindow(HWND hwnd);

#endif
