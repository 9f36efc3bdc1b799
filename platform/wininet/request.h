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
#include <string>
#include <vector>

namespace winlayer::internet {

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

  // Transfer state, touched by the driving thread only.
  bool started = false;
  bool connected = false;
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
// Drives the transfer until `ready` holds or it ends. Gives up after
// `idleLimitMs` without data once connected (0: no limit), and at once when
// the handle is closed. 0, or the error code.
DWORD pumpTransfer(Request &request, const std::function<bool()> &ready, DWORD idleLimitMs);
// The error code that a failed libcurl result stands for.
DWORD errorOf(CURLcode code);

}  // namespace winlayer::internet

#endif
