/* user32: mouse cursors and cursor files. Included by winuser.h. The pointer
   lives on the layer's virtual screen; the agent's clicks move it too. */
#ifndef WINLAYER_WINUSER_CURSORS_H
#define WINLAYER_WINUSER_CURSORS_H

#include <windef.h>

/* A .cur file, or the first frame of an .ani file. */
WINUSERAPI HCURSOR WINAPI LoadCursorFromFileA(LPCSTR file);
#define LoadCursorFromFile LoadCursorFromFileA
WINUSERAPI HCURSOR WINAPI GetCursor(void);
/* The display counter: the cursor shows while it is 0 or more. */
WINUSERAPI int WINAPI ShowCursor(BOOL show);
WINUSERAPI BOOL WINAPI GetCursorPos(LPPOINT point);
WINUSERAPI BOOL WINAPI SetCursorPos(int x, int y);

#endif
