/* The internet client: whole HTTP/1.0 GET requests over the platform's
   internet interface. Returned pages are global-memory blocks that the
   caller frees with GlobalFree. */
#ifndef VRX32_INTERNET_H
#define VRX32_INTERNET_H

#include <vrx32/base.h>
#include <wininet.h>

/* Handles of the last session, connection and test request; the application
   may store its own here and close them from another thread to abort. */
VRXVAR HINTERNET VRXhOpen;
VRXVAR HINTERNET VRXhConnect;
VRXVAR HINTERNET VRXhReq;
/* Request of the download in progress. */
VRXVAR HINTERNET VRXhHttp;
/* Copy of VRXhConnect after a successful VRXInternetConnect. */
VRXVAR HINTERNET VRXhInternet;
/* Slots kept for applications; the library never uses them. */
VRXVAR HINTERNET VRXhFttp;
VRXVAR HINTERNET VRXhScession;

/* Connect time-out, connect retries, send, receive, data send and data
   receive time-outs (milliseconds); element 0 equal to 0 keeps the defaults. */
VRXVAR DWORD VRXOptions[6];
/* Status code of the last VRXInternetCGIPost (0 when unknown). */
VRXVAR int VRXInternetStatusCode;
/* Reason phrase of the last VRXInternetCGIPost followed by "\r\n". */
VRXVAR char VRXInternetStatusText[128];
/* Body bytes delivered by the last read. */
VRXVAR int VRXInternetFileSize;

/* Test request to `server`: opens, sends and closes; a failed send is fatal. */
VRXAPI void VRXInternetConnect(const char *server);
/* Closes VRXhReq, VRXhConnect and VRXhOpen; 0 at the first close that fails. */
VRXAPI int VRXInternetClose(void);
/* Credentials for the next request on VRXhConnect; 0 on failure. */
VRXAPI int VRXInternetSetPassword(const char *user, const char *password);
/* The body of `url` (at most 127 characters), zero-terminated, or NULL. */
VRXAPI char *VRXInternetReadFile(const char *url);
/* As VRXInternetReadFile with a modal progress dialog "DOWNLOAD" owned by
   `parent`; NULL also when the user cancels. */
VRXAPI void *VRXInternetDownloadFile(HWND parent, const char *url);
/* GETs `query` from `host`; `encode` 1 escapes fully, otherwise only blanks
   and line breaks become '+'. Cuts `query` in place before its last '?'.
   The answer page in a zero-filled block, or NULL. */
VRXAPI void *VRXInternetCGIPost(const char *host, char *query, int encode);
/* POSTs `length` bytes of `body` with the given Content-Type to `url`
   ("http://" or "https://" host[:port]/path, at most 127 characters). The
   answer page and its status as VRXInternetCGIPost gives them, or NULL when
   the arguments are unusable or no session or connection could be made. */
VRXAPI void *VRXInternetPostData(const char *url, const char *contentType, const char *body, int length);
/* Applies VRXOptions to the session in VRXhOpen. */
VRXAPI void VRXInternetOptions(void);

#endif
