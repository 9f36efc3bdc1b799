/* The shell: opening documents, web addresses and mail links with the
   desktop's opener. Headless, the user agent records the request and
   answers as scripted (by default: no association). */
#ifndef WINLAYER_SHELLAPI_H
#define WINLAYER_SHELLAPI_H

#include <windows.h>

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_DDETIMEOUT 28
#define SE_ERR_DDEFAIL 29
#define SE_ERR_DDEBUSY 30
#define SE_ERR_NOASSOC 31
#define SE_ERR_DLLNOTFOUND 32

/* Returns a value above 32 on success, else one of the codes above. */
WINLAYER_EXTERN_C WINLAYER_EXPORT HINSTANCE WINAPI ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file,
                                                                 LPCSTR parameters, LPCSTR directory, INT show);
#define ShellExecute ShellExecuteA

#endif
