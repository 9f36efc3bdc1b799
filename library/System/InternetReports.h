// The internet client's reports: fixed module, line, label and message.
#ifndef VRX32_SYSTEM_INTERNET_REPORTS_H
#define VRX32_SYSTEM_INTERNET_REPORTS_H

#include <vrx32/report.h>

namespace internet {

// Each report fixes the line number that warn hands to VRXWarningex, so that number stays as
// written here wherever warn is called; the label and message pass through unchanged.
struct Report {
  int line;
  const char *label;
  const char *message;
};

// Every report goes out under this one module name.
inline constexpr const char *kModule = "System/Internet";

// VRXInternetConnect
inline constexpr Report kConnectOpen{61, "InternetOpen", "Can't open Internet"};
inline constexpr Report kConnectConnect{66, "InternetOpen", "Can't connect to Internet"};
inline constexpr Report kConnectRequest{72, "HttpOpenRequest", "Can't Open Http Request"};
inline constexpr Report kConnectSend{77, "HttpSendRequest", "Can't Send Http Request"};
// VRXInternetClose
inline constexpr Report kCloseRequest{94, "VRXInternetClose", "CloseHandle on hReq"};
inline constexpr Report kCloseConnection{99, "VRXInternetClose", "CloseHandle on hConnect"};
inline constexpr Report kCloseSession{104, "VRXInternetClose", "CloseHandle on hOpen"};
// VRXInternetSetPassword
inline constexpr Report kUserName{118, "VRXSetPassword", "InternetSetOption Failed 1"};
inline constexpr Report kPassword{124, "VRXSetPassword", "InternetSetOption Failed 2"};
// VRXInternetReadFile and VRXInternetDownloadFile
inline constexpr Report kFetchOpen{151, "InternetOpen", "Can't open Internet"};
inline constexpr Report kFetchConnect{157, "InternetOpen", "Can't connect to Internet"};
inline constexpr Report kFetchRequest{164, "HttpOpenRequest", "Error"};
inline constexpr Report kFetchSend{170, "BAD REQUEST", "bad"};
// A missing length and a zero length are reported apart, under two fixed lines.
inline constexpr Report kFetchNoLength{179, "VRXInternetReadFile", "QueryInfo Failed. Just get 5k."};
inline constexpr Report kFetchZeroLength{185, "VRXInternetReadFile", "QueryInfo Failed."};
// VRXInternetCGIPost
inline constexpr Report kPostOpen{262, "InternetOpen", "Can't open Internet"};
inline constexpr Report kPostConnect{268, "InternetOpen", "Can't connect to Internet"};
inline constexpr Report kPostNoRequest{276, "VRXInternetCGIPost", "Error SendRequest"};
inline constexpr Report kPostQueryFailed{287, "VRXInternetCGIPost", "Error HttpQueryInfo"};
// Shares its label and message with kFetchNoLength; the CGI tests show the matching read of at
// most 5120 bytes when no usable length arrives.
inline constexpr Report kPostNoLength{288, "VRXInternetReadFile", "QueryInfo Failed. Just get 5k."};

// GetLastError is read inside warn, so warn must be called right after the failing call, before
// any other call can replace the thread's last error code.
inline void warn(const Report &report) {
  VRXWarningex(kModule, report.line, report.label, report.message, static_cast<int>(GetLastError()));
}

// The most one call will hold for an announced body: a larger, negative or
// malformed Content-Length must never size a buffer.
inline constexpr long kMaxBodyBytes = 64L * 1024 * 1024;

}  // namespace internet

#endif
