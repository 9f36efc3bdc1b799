// The connectivity test, closing the shared handles, credentials and the
// time-out settings.
#include "InternetFetch.h"
#include "InternetReports.h"

#include <vrx32/internet.h>

#include <cstring>

using namespace internet;

// Opens a session, a connection and a GET for the empty path, reporting each failed step, then
// closes all three through VRXInternetClose, so nothing stays open afterwards.
void VRXInternetConnect(const char *server) {
  releaseSharedHandles();
  // The request handle is closed here because releaseSharedHandles covers only the connection and
  // the session.
  if (VRXhReq != nullptr) InternetCloseHandle(VRXhReq);
  VRXhOpen = InternetOpenA("VuviVudo", INTERNET_OPEN_TYPE_DIRECT, "", nullptr, 0);
  if (VRXhOpen == nullptr) warn(kConnectOpen);
  VRXhConnect = InternetConnectA(VRXhOpen, server, INTERNET_INVALID_PORT_NUMBER, "", "", INTERNET_SERVICE_HTTP, 0, 0);
  if (VRXhConnect == nullptr) warn(kConnectConnect);
  VRXhReq = HttpOpenRequestA(VRXhConnect, "GET", "", "HTTP/1.0", nullptr, nullptr, INTERNET_FLAG_NO_CACHE_WRITE, 0);
  if (VRXhReq == nullptr) warn(kConnectRequest);
  if (!HttpSendRequestA(VRXhReq, nullptr, 0, nullptr, 0)) {
    // A failed send is reported as an error, yet the handles are still closed below.
    VRXErrorex(kModule, kConnectSend.line, kConnectSend.label, kConnectSend.message, static_cast<int>(GetLastError()));
  }
  VRXhInternet = VRXhConnect;
  VRXInternetClose();
}

int VRXInternetClose(void) {
  const struct {
    HINTERNET handle;
    const Report &report;
  } closes[] = {{VRXhReq, kCloseRequest}, {VRXhConnect, kCloseConnection}, {VRXhOpen, kCloseSession}};
  BOOL result = FALSE;
  // Handles close from request to session; the first failure returns 0 and leaves the later
  // handles open, while three successes return TRUE.
  for (const auto &close : closes) {
    result = InternetCloseHandle(close.handle);
    if (!result) {
      warn(close.report);
      return 0;
    }
  }
  return result;
}

// Both values go to the current connection; a null text is passed with length 0, and the password
// is not set when the user name fails.
int VRXInternetSetPassword(const char *user, const char *password) {
  if (!InternetSetOptionA(VRXhConnect, INTERNET_OPTION_USERNAME, const_cast<char *>(user),
                          user != nullptr ? static_cast<DWORD>(std::strlen(user)) : 0)) {
    warn(kUserName);
    return 0;
  }
  if (!InternetSetOptionA(VRXhConnect, INTERNET_OPTION_PASSWORD, const_cast<char *>(password),
                          password != nullptr ? static_cast<DWORD>(std::strlen(password)) : 0)) {
    warn(kPassword);
    return 0;
  }
  return 1;
}

void VRXInternetOptions(void) {
  // A zero first entry means no options at all, even if later entries are nonzero.
  if (VRXOptions[0] == 0) return;
  const DWORD options[6] = {INTERNET_OPTION_CONNECT_TIMEOUT,   INTERNET_OPTION_CONNECT_RETRIES,
                            INTERNET_OPTION_SEND_TIMEOUT,      INTERNET_OPTION_RECEIVE_TIMEOUT,
                            INTERNET_OPTION_DATA_SEND_TIMEOUT, INTERNET_OPTION_DATA_RECEIVE_TIMEOUT};
  // Each option takes the DWORD at the same index, so VRXOptions must follow this order.
  for (int at = 0; at < 6; ++at) InternetSetOptionA(VRXhOpen, options[at], &VRXOptions[at], sizeof(DWORD));
}
