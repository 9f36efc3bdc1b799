/* Library start-up and the shared exported state. The host program and the
   library read and write these variables directly; nothing locks them. */
#ifndef VRX32_SYSTEM_H
#define VRX32_SYSTEM_H

#include <stdio.h>
#include <vrx32/base.h>

/* The host program's instance (its WinMain argument): child windows, the
   window of VRXOpenWin and class unregistration use it. */
VRXVAR HINSTANCE VRXGInstance;
/* The module whose resources hold the dialog templates and which owns the
   registered classes; the entry point copies VRXGInstance into it each time
   it runs, so the host sets it after start-up. */
VRXVAR HINSTANCE VRXCurrentInstance;
/* The previous-instance value of WinMain; non-zero stops window creation. */
VRXVAR int VRXPrevInstance;
/* The show command of WinMain, kept for the host. */
VRXVAR int VRXCommandShow;
/* The library's own module: its icon, cursor and console template. */
VRXVAR HINSTANCE VRXDLLInstance;
/* The main window: owner of message boxes and common dialogs. */
VRXVAR HWND VRXhWnd;
/* Device contexts of text output and blits. */
VRXVAR HDC VRXhDC;
VRXVAR HDC VRXhMemDC;
/* Message record of VRXWaitWin's loop; the host may use it for its own. */
VRXVAR MSG VRXmsg;
/* Scratch text: VRXcBuf holds the error-string results, VRXtmp1 and VRXtmp2
   serve the font functions, VRXpp is the line buffer of VRXLoadint and VRXLoadrem. */
VRXVAR char VRXcBuf[128];
VRXVAR char VRXtmp1[128];
VRXVAR char VRXtmp2[128];
VRXVAR char VRXpp[128];

/* Display characteristics filled by VRXQueryInfos; the rest is reserved. */
typedef struct tagVRXINFOS {
  int horizontal_size_mm;
  int vertical_size_mm;
  int bits_per_pixel;
  char reserved[376];
} VRXINFOS;
VRXVAR VRXINFOS VRXInfos;

/* Process attachments of the library; the host may reset it. */
VRXVAR int nProcessCount;
/* Path of the host's temporary file; the library never touches it. */
VRXVAR char TEMPORARYFILE[128];
/* Slots kept for the host; the library never touches them. */
VRXVAR int VRXWin;
VRXVAR int VRXinternalerror;

/* Class settings of the windows and dialogs that the library registers. */
VRXVAR UINT VRXInternalDialogStyle;
VRXVAR UINT VRXInternalWindowStyle;
VRXVAR HINSTANCE VRXInternalIconInstance;
VRXVAR LPCSTR VRXInternalIconName;
VRXVAR LPCSTR VRXInternalCursor;
VRXVAR HINSTANCE VRXInternalCursorInstance;
VRXVAR int VRXInternalStockObject;

/* Each setter stores its argument and returns it. */
VRXAPI UINT VRXGetInternalDialogStyle(void);
VRXAPI UINT VRXSetInternalDialogStyle(UINT style);
VRXAPI UINT VRXGetInternalWindowStyle(void);
VRXAPI UINT VRXSetInternalWindowStyle(UINT style);
VRXAPI HINSTANCE VRXGetInternalIconInstance(void);
VRXAPI HINSTANCE VRXSetInternalIconInstance(HINSTANCE instance);
VRXAPI LPCSTR VRXGetInternalIconName(void);
VRXAPI LPCSTR VRXSetInternalIconName(LPCSTR name);
VRXAPI LPCSTR VRXGetInternalCursor(void);
VRXAPI LPCSTR VRXSetInternalCursor(LPCSTR cursor);
VRXAPI HINSTANCE VRXGetInternalCursorInstance(void);
VRXAPI HINSTANCE VRXSetInternalCursorInstance(HINSTANCE instance);
VRXAPI int VRXGetInternalStockObject(void);
VRXAPI int VRXSetInternalStockObject(int object);
/* Restores the seven class settings to their defaults. */
VRXAPI void VRXResetInternal(void);

/* Lines of text configuration files. VRXLoadint: the next line as a decimal
   number. VRXLoadstr: the next line into buf (1000 bytes), without its
   newline, control and non-ASCII bytes made blanks. VRXLoadrem: skips a
   remark line; VRXpp, or NULL at the end of the file. */
VRXAPI int VRXLoadint(FILE *file);
VRXAPI void VRXLoadstr(char *buf, FILE *file);
VRXAPI char *VRXLoadrem(FILE *file);

/* Optional start-up: the display query, no main window yet, and the fonts of
   the current directory when TrueType is available. */
VRXAPI void VRXInitSystem(void);
/* The orderly end: fonts removed, console closed, the process ended with 0. */
VRXAPI void VRXExitSystem(void) __attribute__((noreturn));
/* Fills the first three fields of `infos` from the screen; the platform's
   release result. VRXhDC keeps the released handle value. */
VRXAPI int VRXQueryInfos(VRXINFOS *infos);

/* Attach counts of the library in this process and its threads. */
VRXAPI int GetProcessCount(void);
VRXAPI int GetThreadCount(void);
VRXAPI int AddNumbers(int a, int b);

#endif
