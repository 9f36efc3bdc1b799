// A request handle and the libcurl transfer behind it. The transfer is
// driven only by the thread inside HttpSendRequestA or InternetReadFile
// (one at a time, under `io`); other threads may only cancel it.
#ifndef WINLAYER_WININET_REQUEST_H
#define WINLAYER_WININET_REQUEST_H

#include "objects.h"

#include <curl/curl.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace winlayer::internet {

// The time a request waits for its answer when no option says otherwise.
inline constexpr DWORD kDefaultReceiveTimeoutMs = 30000;

struct Request : Object {
  Request();
  ~Request() override;
  void wake() override;

  // Set by HttpOpenRequestA.
  std::string verb, object, version;
  DWORD flags = 0;
  std::vector<std::string> acceptTypes;

  std::mutex io;
  CURLM *multi = nullptr;
  CURL *easy = nullptr;
  curl_slist *headerList = nullptr;
  std::string optionalData;
  char errorText[CURL_ERROR_SIZE] = {};

  // Limits of the transfer, fixed when it starts (0 or 0xFFFFFFFF: none).
  DWORD connectRetries = 0;
  DWORD sendIdleMs = 0, dataSendIdleMs = 0;
  std::optional<std::chrono::steady_clock::time_point> deadline;

  // Transfer state, touched by the driving thread only.
  bool started = false;
  DWORD connectAttempts = 0;
  bool connected = false;
  bool headersSent = false;
  std::size_t dataSent = 0;
  bool transferDone = false;
  CURLcode result = CURLE_OK;
  bool paused = false;
  std::string body;  // received, not yet delivered from bodyOffset on
  std::size_t bodyOffset = 0;
  DWORD deferredError = 0;  // reported once the data before it is delivered
  std::chrono::steady_clock::time_point lastActivity;

  // The response head; complete once `headersDone`.
  mutable std::mutex headMutex;
  bool headersDone = false;
  std::vector<std::string> headLines;  // status line first, without CR LF
  std::string statusCode, statusText;

  std::size_t available() const { return body.size() - bodyOffset; }
};

// Starts the transfer of `request` with the extra header lines and data.
// 0, or the error code.
DWORD startTransfer(Request &request, const std::string &headers, const std::string &optional);
// Drives the transfer until `ready` holds or it ends. A connection that
// cannot be made is tried again up to the retry count; once connected, the
// request gives up after the send time-out without sending and, once sent,
// after `idleLimitMs` without data; the whole request gives up at its
// deadline, and at once when the handle is closed. 0, or the error code.
DWORD pumpTransfer(Request &request, const std::function<bool()> &ready, DWORD idleLimitMs);
// The error code that a failed libcurl result stands for.
DWORD errorOf(CURLcode code);

}  // namespace winlayer::internet

#endif
