// The request half shared by VRXInternetReadFile and VRXInternetDownloadFile.
#ifndef VRX32_SYSTEM_INTERNET_FETCH_H
#define VRX32_SYSTEM_INTERNET_FETCH_H

#include <vrx32/internet.h>

namespace internet {

// The fixed buffers of host and path: a URL has at most 127 characters.
inline constexpr int kTextSlot = 128;

// Splits `url` into its host (port included) and its path ("/" at least);
// false when the URL does not fit the buffers.
bool splitUrl(const char *url, char (&host)[kTextSlot], char (&path)[kTextSlot]);

// Opens a session and a connection (into VRXhOpen, VRXhConnect) and sends a
// GET for `url`; on success gives the request handle and the announced body
// length (1 to kMaxBodyBytes). Null after the warning of the failed step.
HINTERNET openFetch(const char *url, long &announced);

}  // namespace internet

#endif
