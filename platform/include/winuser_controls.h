/* user32: combo boxes, scroll bars and the clipboard. Included by winuser.h. */
#ifndef WINLAYER_WINUSER_CONTROLS_H
#define WINLAYER_WINUSER_CONTROLS_H

#include <windef.h>

/* Combo boxes */
#define CB_OKAY 0
/* CB_OKAY is 0 and both failure results are negative, so a caller can test a combo box result for
   being below zero to catch CB_ERR and CB_ERRSPACE together. */
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)
/* The CB_ message numbers climb from 0x0140, but the run skips 0x0153, 0x0155 and 0x0156, which
   have no name in this header. */
#define CB_GETEDITSEL 0x0140
#define CB_LIMITTEXT 0x0141
#define CB_SETEDITSEL 0x0142
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_DIR 0x0145
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_FINDSTRING 0x014C
#define CB_SELECTSTRING 0x014D
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_GETDROPPEDCONTROLRECT 0x0152
#define CB_GETITEMHEIGHT 0x0154
#define CB_GETDROPPEDSTATE 0x0157
#define CB_FINDSTRINGEXACT 0x0158

/* CBN_ERRSPACE is -1, the same number as CB_ERR, so a value must be read as a notification code or
   as a message result according to where it came from, not by its number. */
#define CBN_ERRSPACE (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10

/* Under the Win32 convention, the caller sets cbSize to sizeof(COMBOBOXINFO) before passing the
   structure to GetComboBoxInfo. */
typedef struct tagCOMBOBOXINFO {
  DWORD cbSize;
  RECT rcItem;
  RECT rcButton;
  DWORD stateButton;
  HWND hwndCombo;
  HWND hwndItem;
  HWND hwndList;
} COMBOBOXINFO, *PCOMBOBOXINFO, *LPCOMBOBOXINFO;

WINUSERAPI BOOL WINAPI GetComboBoxInfo(HWND combo, PCOMBOBOXINFO info);

/* Scroll bars */
#define SB_HORZ 0
/* SB_BOTH (3) is a value of its own and not SB_HORZ | SB_VERT, which would give 1, the same as
   SB_VERT alone. */
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3

/* Each scroll request has a vertical name and a horizontal name with the same number, for example
   SB_LINEUP and SB_LINELEFT are both 0. A switch on the code therefore cannot use both names as
   separate case labels. */
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8

/* The SIF_ values are single bits ORed into SCROLLINFO.fMask. SIF_ALL works out to 0x17 and leaves
   out SIF_DISABLENOSCROLL (0x08), which must be added by hand when wanted. */
#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS 0x0010
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)

/* ESB_DISABLE_BOTH (3) is ESB_DISABLE_LEFT | ESB_DISABLE_RIGHT. The UP/DOWN and LTUP/RTDN names
   reuse the same two bits, so one value means left or up according to the bar it is applied to. */
#define ESB_ENABLE_BOTH 0x0000
#define ESB_DISABLE_BOTH 0x0003
#define ESB_DISABLE_LEFT 0x0001
#define ESB_DISABLE_RIGHT 0x0002
#define ESB_DISABLE_UP 0x0001
#define ESB_DISABLE_DOWN 0x0002
#define ESB_DISABLE_LTUP ESB_DISABLE_LEFT
#define ESB_DISABLE_RTDN ESB_DISABLE_RIGHT

/* The SBM_ numbers start at 0x00E0 and skip 0x00E5, 0x00E7 and 0x00E8. */
#define SBM_SETPOS 0x00E0
#define SBM_GETPOS 0x00E1
#define SBM_SETRANGE 0x00E2
#define SBM_GETRANGE 0x00E3
#define SBM_ENABLE_ARROWS 0x00E4
#define SBM_SETRANGEREDRAW 0x00E6
#define SBM_SETSCROLLINFO 0x00E9
#define SBM_GETSCROLLINFO 0x00EA

#define HTHSCROLL 6
#define HTVSCROLL 7

/* fMask selects which of the later fields a call reads or fills. nPage is unsigned while the
   range, position and track position are signed ints. */
typedef struct tagSCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;
} SCROLLINFO, *LPSCROLLINFO;
typedef const SCROLLINFO *LPCSCROLLINFO;

WINUSERAPI int WINAPI SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw);
WINUSERAPI BOOL WINAPI GetScrollInfo(HWND window, int bar, LPSCROLLINFO info);
WINUSERAPI BOOL WINAPI SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw);
WINUSERAPI BOOL WINAPI GetScrollRange(HWND window, int bar, LPINT minimum, LPINT maximum);
WINUSERAPI int WINAPI SetScrollPos(HWND window, int bar, int position, BOOL redraw);
WINUSERAPI int WINAPI GetScrollPos(HWND window, int bar);
WINUSERAPI BOOL WINAPI ShowScrollBar(HWND window, int bar, BOOL show);
WINUSERAPI BOOL WINAPI EnableScrollBar(HWND window, UINT bars, UINT arrows);

/* The clipboard */
#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_OEMTEXT 7
#define CF_DIB 8
/* CF_TEXT, CF_OEMTEXT and CF_UNICODETEXT are three text formats, so a reader that wants text may
   need to ask for more than one. */
#define CF_UNICODETEXT 13

/* Under the Win32 convention, OpenClipboard comes before EmptyClipboard, SetClipboardData or
   GetClipboardData, and CloseClipboard ends that span. */
WINUSERAPI BOOL WINAPI OpenClipboard(HWND owner);
WINUSERAPI BOOL WINAPI CloseClipboard(void);
WINUSERAPI BOOL WINAPI EmptyClipboard(void);
WINUSERAPI HANDLE WINAPI SetClipboardData(UINT format, HANDLE data);
WINUSERAPI HANDLE WINAPI GetClipboardData(UINT format);
WINUSERAPI BOOL WINAPI IsClipboardFormatAvailable(UINT format);
WINUSERAPI int WINAPI CountClipboardFormats(void);
WINUSERAPI HWND WINAPI GetClipboardOwner(void);

#endif
