// The request steps shared by VRXInternetReadFile, VRXInternetDownloadFile
// and VRXInternetCGIPost.
#ifndef VRX32_SYSTEM_INTERNET_FETCH_H
#define VRX32_SYSTEM_INTERNET_FETCH_H

#include <vrx32/internet.h>

#include "InternetReports.h"

namespace internet {

// The fixed buffers of host and path: a URL has at most 127 characters.
inline constexpr int kTextSlot = 128;

// Splits `url` into its host (port included) and its path ("/" at least);
// false when the URL does not fit the buffers.
bool splitUrl(const char *url, char (&host)[kTextSlot], char (&path)[kTextSlot]);

// Closes the connection and the session that VRXhConnect and VRXhOpen hold
// before a request puts fresh ones there (stale values are harmless).
void releaseSharedHandles();

// Opens a session (with the user's options of VRXOptions) into VRXhOpen and a
// connection to `host` into VRXhConnect, closing the handles they replace.
// False after the warning of the failed step.
bool openConnection(const char *host, const Report &openFailed, const Report &connectFailed);

// The body length the answer announces (0 to kMaxBodyBytes), or one of these.
inline constexpr long kNoLength = -1;           // no Content-Length
inline constexpr long kUnusableLength = -2;     // malformed, negative or past kMaxBodyBytes
inline constexpr long kConflictingLength = -3;  // two that differ: the body's end is unknown
long announcedLength(HINTERNET request);

// Reads until `size` bytes arrived or the body ended; the count, or -1 when
// the transfer failed (reset, time-out, closed handle).
long readBody(HINTERNET request, char *buffer, long size);

// Closes the connection and the session that VRXhConnect and VRXhOpen hold
// before a request puts fresh ones there (stale values are harmless).
void releaseSharedHandles();

// Opens a session and a connection and sends a GET for `url`; on success
// gives the request handle and the announced body length (1 to
// kMaxBodyBytes). Null after the warning of the failed step.
HINTERNET openFetch(const char *url, long &announced);

}  // namespace internet

#endif
