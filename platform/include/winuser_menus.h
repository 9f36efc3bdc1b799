/* user32: menus, menu bars and help. Included by winuser.h. */
#ifndef WINLAYER_WINUSER_MENUS_H
#define WINLAYER_WINUSER_MENUS_H

#include <windef.h>

/* Item flags: kind, state and how an item is named */
#define MF_INSERT 0x00000000L
/* Several MF_ bits carry more than one meaning. MF_CHANGE, MF_HILITE and MF_END are all 0x80,
   MF_APPEND and MF_OWNERDRAW are both 0x100, MF_DELETE and MF_USECHECKBITMAPS are both 0x200, and
   MF_REMOVE and MF_DEFAULT are both 0x1000. What a bit means depends on the function it is passed
   to. */
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
/* MF_INSERT, MF_BYCOMMAND, MF_ENABLED, MF_UNCHECKED, MF_STRING and MF_UNHILITE are all zero, so
   they are the defaults. A test such as flags & MF_STRING is always false, and only the absence of
   the other bit can be checked. */
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_USECHECKBITMAPS 0x00000200L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_UNHILITE 0x00000000L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L
#define MF_SYSMENU 0x00002000L
/* MF_HELP and MF_RIGHTJUSTIFY share the bit 0x4000. */
#define MF_HELP 0x00004000L
#define MF_RIGHTJUSTIFY 0x00004000L
#define MF_MOUSESELECT 0x00008000L
#define MF_END 0x00000080L
#define MFT_STRING MF_STRING
#define MFT_SEPARATOR MF_SEPARATOR
/* MFT_RADIOCHECK has the same bit, 0x200, as MF_USECHECKBITMAPS and MF_DELETE. */
#define MFT_RADIOCHECK 0x00000200L
/* MFS_GRAYED is 3, which is MF_GRAYED | MF_DISABLED. MFS_DISABLED is the same value, so the two
   states cannot be told apart through these names. */
#define MFS_GRAYED 0x00000003L
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_ENABLED MF_ENABLED
#define MFS_UNCHECKED MF_UNCHECKED

/* TrackPopupMenu */
#define TPM_LEFTBUTTON 0x0000L
/* TPM_LEFTBUTTON, TPM_LEFTALIGN and TPM_TOPALIGN are zero. The horizontal alignments (0x4, 0x8)
   and vertical alignments (0x10, 0x20) sit on separate bits, so one choice from each group can be
   ORed together. */
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L

/* The keyboard and mouse ways into the menu bar */
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100
#define HTMENU 5
#define VK_F10 0x79
#define WM_NCLBUTTONUP 0x00A2
#define WM_MENUCHAR 0x0120

/* A menu template starts with this header, and LoadMenuIndirectA is handed a pointer to it. */
typedef struct {
  WORD versionNumber;
  WORD offset;
} MENUITEMTEMPLATEHEADER;
/* MENUTEMPLATEA is void, so LPCMENUTEMPLATEA is an untyped pointer to the raw template bytes, and
   nothing type-checks what is passed. */
typedef VOID MENUTEMPLATEA;
typedef const MENUTEMPLATEA *LPCMENUTEMPLATEA;

WINUSERAPI HMENU WINAPI CreateMenu(void);
WINUSERAPI HMENU WINAPI CreatePopupMenu(void);
WINUSERAPI BOOL WINAPI DestroyMenu(HMENU menu);
WINUSERAPI BOOL WINAPI IsMenu(HMENU menu);
WINUSERAPI HMENU WINAPI LoadMenuA(HINSTANCE instance, LPCSTR name);
WINUSERAPI HMENU WINAPI LoadMenuIndirectA(LPCMENUTEMPLATEA menuTemplate);
WINUSERAPI BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
WINUSERAPI BOOL WINAPI InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
WINUSERAPI BOOL WINAPI ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
WINUSERAPI BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags);
WINUSERAPI BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags);
WINUSERAPI DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT check);
WINUSERAPI BOOL WINAPI EnableMenuItem(HMENU menu, UINT item, UINT enable);
WINUSERAPI BOOL WINAPI CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
WINUSERAPI UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags);
WINUSERAPI int WINAPI GetMenuItemCount(HMENU menu);
WINUSERAPI UINT WINAPI GetMenuItemID(HMENU menu, int position);
WINUSERAPI HMENU WINAPI GetSubMenu(HMENU menu, int position);
WINUSERAPI int WINAPI GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
WINUSERAPI BOOL WINAPI DrawMenuBar(HWND window);
WINUSERAPI BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                                      const RECT *ignored);
/* Only the A forms are mapped, so the unsuffixed names always take char strings. */
#define LoadMenu LoadMenuA
#define LoadMenuIndirect LoadMenuIndirectA
#define AppendMenu AppendMenuA
#define InsertMenu InsertMenuA
#define ModifyMenu ModifyMenuA
#define GetMenuString GetMenuStringA

#endif
