/*
 * Turns one Request into a libcurl transfer and drives it on the calling thread. startTransfer
 * clears the state left by any earlier send, builds the header list and has configure set every
 * option, with the Request itself as user data of each callback; a transfer that is not started
 * cannot be pumped. pumpTransfer then runs the multi handle in short polls, while onHeader,
 * onBody, onTrace and onConnected fill the head, the body buffer and the progress flags it reads
 * to pick the idle limit, retry an unmade connection or stop at the deadline. errorOf turns the
 * final libcurl result into a WinINet error code.
 */
#include "request.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace winlayer::internet {

namespace {

// Past this much undelivered body the transfer pauses until the caller reads.
constexpr std::size_t kBodyHighWater = 256 * 1024;
// The longest single wait in pumpTransfer, so a cancel is seen within this time even if the wakeup
// is missed.
constexpr long kPollSliceMs = 200;
constexpr DWORD kDefaultConnectTimeoutMs = 60000;
constexpr DWORD kDefaultSendTimeoutMs = 30000;

void initialiseCurlOnce() {
  static std::once_flag once;
  // libcurl's global set-up must run once per process before any handle is made; call_once also
  // keeps two threads opening requests at once from running it twice.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// WinINet uses both 0 and all ones to mean no limit.
bool noLimit(DWORD milliseconds) { return milliseconds == 0 || milliseconds == 0xFFFFFFFF; }

// Bytes a request line cannot carry go out percent-encoded, so a field can
// never end the line or inject a header.
std::string requestTarget(const std::string &object) {
  // An empty object name asks for the root.
  if (object.empty()) return "/";
  static const char kHex[] = "0123456789ABCDEF";
  std::string target;
  target.reserve(object.size());
  for (unsigned char byte : object) {
    // Everything from control bytes and the space up to, and from DEL on, is encoded; "/a b"
    // becomes "/a%20b" while '/', '?' and '%' pass unchanged.
    if (byte < 0x21 || byte >= 0x7F) {
      target += '%';
      target += kHex[byte >> 4];
      target += kHex[byte & 15];
    } else {
      target += static_cast<char>(byte);
    }
  }
  return target;
}

// Only a plain name or address may reach the URL: '@', '?', '#' or a blank
// in a server name would make libcurl read it as something else.
bool isPlainHost(const std::string &host) {
  if (host.empty()) return false;
  // Colons are only allowed when the name is an IPv6 address, which is any name with a colon here;
  // "::1" passes, "host name" and "user@host" fail.
  bool ipv6 = host.find(':') != std::string::npos;
  for (unsigned char c : host) {
    if (!(std::isalnum(c) || c == '-' || c == '.' || c == '_' || (ipv6 && c == ':'))) return false;
  }
  return true;
}

std::string baseUrl(const Request &request, const Connection &connection) {
  bool secure = (request.flags & INTERNET_FLAG_SECURE) != 0;
  INTERNET_PORT port = connection.port != 0 ? connection.port
                       : secure             ? INTERNET_DEFAULT_HTTPS_PORT
                                            : INTERNET_DEFAULT_HTTP_PORT;
  std::string host = connection.host.find(':') != std::string::npos ? "[" + connection.host + "]" : connection.host;
  return std::string(secure ? "https://" : "http://") + host + ":" + std::to_string(port) + "/";
}

// Called once per received head line, including the blank line that ends a head.
size_t onHeader(char *data, size_t size, size_t count, void *user) {
  auto &request = *static_cast<Request *>(user);
  std::string line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  // Any head line counts as activity for the idle limit in pumpTransfer.
  request.lastActivity = std::chrono::steady_clock::now();
  // Locked because HttpQueryInfoA may read the head from another thread while this one is being
  // built.
  std::lock_guard<std::mutex> lock(request.headMutex);
  if (line.compare(0, 5, "HTTP/") == 0) {
    // A new status line starts a new head (after an interim 1xx answer).
    request.headLines.clear();
    // For "HTTP/1.1 200 OK" the spaces are at 8 and 12, giving code "200" and text "OK"; "HTTP/1.1
    // 204" has no second space, so the code is "204" and the text empty.
    std::size_t codeAt = line.find(' ');
    std::size_t codeEnd = codeAt == std::string::npos ? std::string::npos : line.find(' ', codeAt + 1);
    request.statusCode = codeAt == std::string::npos ? "" : line.substr(codeAt + 1, codeEnd - codeAt - 1);
    request.statusText = codeEnd == std::string::npos ? "" : line.substr(codeEnd + 1);
  }
  if (line.empty()) {
    // A blank line after a 1xx status, such as 100 Continue, does not finish the head; the next
    // status line replaces it. Lines after a finished head, such as trailers, are not stored.
    if (request.statusCode.empty() || request.statusCode[0] != '1') request.headersDone = true;
  } else if (!request.headersDone) {
    request.headLines.push_back(line);
  }
  return size * count;
}

// Receives body bytes for InternetReadFile to hand out from bodyOffset on.
size_t onBody(char *data, size_t size, size_t count, void *user) {
  auto &request = *static_cast<Request *>(user);
  // Returning the pause code makes libcurl hold this chunk and stop the transfer; libcurl offers
  // the same chunk again once the transfer is unpaused.
  if (request.available() >= kBodyHighWater) {
    request.paused = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  // Once everything received has been delivered the buffer starts over, so it does not grow with
  // the size of the whole body.
  if (request.bodyOffset == request.body.size()) {
    request.body.clear();
    request.bodyOffset = 0;
  }
  request.body.append(data, size * count);
  request.lastActivity = std::chrono::steady_clock::now();
  return size * count;
}

// Tells when the request head and its data have gone out.
int onTrace(CURL *, curl_infotype type, char *, size_t size, void *user) {
  auto &request = *static_cast<Request *>(user);
  if (type == CURLINFO_HEADER_OUT) request.headersSent = true;
  // Counts every outgoing body byte, so requestSent can tell when all of optionalData has left.
  if (type == CURLINFO_DATA_OUT) request.dataSent += size;
  if (type == CURLINFO_HEADER_OUT || type == CURLINFO_DATA_OUT) request.lastActivity = std::chrono::steady_clock::now();
  return 0;
}

bool requestSent(const Request &request) {
  // True once the head is out and at least as many body bytes as optionalData holds have gone out.
  return request.headersSent && request.dataSent >= request.optionalData.size();
}

// The whole request may spend each of its time-outs once: every connection
// attempt, sending the head and the data, waiting for the answer and for its
// data. With any of them unlimited, so is the whole.
void setLimits(Request &request, DWORD connectTimeout) {
  // Each value is read through setting(), so a handle without its own value takes its parent's,
  // then the default.
  request.connectRetries = setting(request, &Settings::connectRetries).value_or(0);
  request.sendIdleMs = setting(request, &Settings::sendTimeout).value_or(kDefaultSendTimeoutMs);
  request.dataSendIdleMs = setting(request, &Settings::dataSendTimeout).value_or(request.sendIdleMs);
  DWORD receive = setting(request, &Settings::receiveTimeout).value_or(kDefaultReceiveTimeoutMs);
  DWORD dataReceive = setting(request, &Settings::dataReceiveTimeout).value_or(receive);
  // Cleared first, so an earlier send's deadline never carries over when any limit is now
  // unlimited.
  request.deadline.reset();
  const DWORD phases[] = {connectTimeout, request.sendIdleMs, request.dataSendIdleMs, receive, dataReceive};
  for (DWORD phase : phases) {
    if (noLimit(phase)) return;
  }
  // Each connection attempt may use the whole connect time-out. Example: connect 60000 ms, no
  // retries, send, data send, receive and data receive 30000 ms each give a deadline 180000 ms
  // from now.
  auto total = std::chrono::milliseconds(connectTimeout) * (1 + static_cast<long long>(request.connectRetries));
  for (std::size_t at = 1; at < std::size(phases); ++at) total += std::chrono::milliseconds(phases[at]);
  request.deadline = std::chrono::steady_clock::now() + total;
}

// Runs after the connection is made and before the request goes out, so `connected` marks the
// point from which idle limits apply.
int onConnected(void *user, char *, char *, int, int) {
  auto &request = *static_cast<Request *>(user);
  request.connected = true;
  request.lastActivity = std::chrono::steady_clock::now();
  return CURL_PREREQFUNC_OK;
}

// Splits on CR and on LF and skips empty pieces: "A: 1\r\nB: 2\r\n" adds exactly "A: 1" and "B:
// 2".
void addHeaderLines(Request &request, const std::string &headers) {
  std::size_t at = 0;
  while (at < headers.size()) {
    std::size_t end = headers.find_first_of("\r\n", at);
    if (end == std::string::npos) end = headers.size();
    if (end > at) request.headerList = curl_slist_append(request.headerList, headers.substr(at, end - at).c_str());
    at = end + 1;
  }
}

// startTransfer resets the easy handle just before this, so every option a transfer depends on
// must be set here again.
void configure(Request &request, const Connection &connection, const Session &session) {
  CURL *easy = request.easy;
  curl_easy_setopt(easy, CURLOPT_URL, baseUrl(request, connection).c_str());
  // CURLOPT_PATH_AS_IS keeps libcurl from normalising the target, such as folding "/a/../b".
  curl_easy_setopt(easy, CURLOPT_REQUEST_TARGET, requestTarget(request.object).c_str());
  curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION,
                   request.version == "HTTP/1.0" ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);
  if (request.verb == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else if (request.verb == "POST") {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.optionalData.size()));
    // libcurl keeps this pointer without copying the data, so optionalData must stay unchanged
    // until the transfer ends or is restarted.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.optionalData.data());
  } else if (request.verb != "GET") {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.verb.c_str());
  }
  if (!session.agent.empty()) curl_easy_setopt(easy, CURLOPT_USERAGENT, session.agent.c_str());
  // An empty proxy string makes libcurl ignore proxies set in the environment.
  if (session.accessType == INTERNET_OPEN_TYPE_DIRECT) curl_easy_setopt(easy, CURLOPT_PROXY, "");
  if (session.accessType == INTERNET_OPEN_TYPE_PROXY) curl_easy_setopt(easy, CURLOPT_PROXY, session.proxy.c_str());
  std::optional<std::string> user = setting(request, &Settings::userName);
  if (user && !user->empty()) {
    curl_easy_setopt(easy, CURLOPT_USERNAME, user->c_str());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, setting(request, &Settings::password).value_or("").c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
  }
  DWORD connectTimeout = setting(request, &Settings::connectTimeout).value_or(kDefaultConnectTimeoutMs);
  // Only bounds each connection attempt inside libcurl; pumpTransfer's idle limits apply after the
  // connection is made.
  if (!noLimit(connectTimeout)) curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout));
  // Fixes the limits for this transfer, so options set later only apply to the next send.
  setLimits(request, connectTimeout);
  curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, onTrace);
  curl_easy_setopt(easy, CURLOPT_DEBUGDATA, &request);
  curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
  // A secure request trusts the system's authorities unless told to accept any.
  if (setting(request, &Settings::securityFlags).value_or(0) & SECURITY_FLAG_IGNORE_UNKNOWN_CA) {
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 0L);
  }
  // Keeps libcurl from using signals for its own time-outs, as several threads may run transfers
  // at once.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Each attempt uses a fresh connection, which retryConnection relies on when it restarts the
  // transfer.
  curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request.errorText);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &request);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request);
  curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, onConnected);
  curl_easy_setopt(easy, CURLOPT_PREREQDATA, &request);
  // The list must live as long as the transfer uses it; it is freed only on the next start or in
  // the destructor.
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request.headerList);
}

}  // namespace

// Either handle may be null if libcurl could not make it; startTransfer refuses such a request.
Request::Request() : Object(Kind::request) {
  initialiseCurlOnce();
  multi = curl_multi_init();
  easy = curl_easy_init();
}

Request::~Request() {
  // The easy handle is taken out of the multi handle before either is cleaned up, and only if it
  // was ever added.
  if (multi != nullptr && easy != nullptr && started) curl_multi_remove_handle(multi, easy);
  if (easy != nullptr) curl_easy_cleanup(easy);
  if (multi != nullptr) curl_multi_cleanup(multi);
  curl_slist_free_all(headerList);
}

void Request::wake() {
  // Makes a curl_multi_poll running on the driving thread return at once, so it sees `cancelled`
  // without waiting out its slice.
  if (multi != nullptr) curl_multi_wakeup(multi);
}

DWORD startTransfer(Request &request, const std::string &headers, const std::string &optional) {
  if (request.multi == nullptr || request.easy == nullptr) return ERROR_INTERNET_INTERNAL_ERROR;
  // A request's parent is always a connection and the connection's parent a session, so both casts
  // rely on how the handles were opened.
  auto connection = std::static_pointer_cast<Connection>(request.parent);
  auto session = std::static_pointer_cast<Session>(connection->parent);
  // Checked before any state is reset, so a refused host leaves an earlier transfer's state as it
  // was.
  if (!isPlainHost(connection->host)) return ERROR_INTERNET_NAME_NOT_RESOLVED;
  // A handle still in the multi handle is taken out before being reset and added again.
  if (request.started) curl_multi_remove_handle(request.multi, request.easy);
  curl_easy_reset(request.easy);
  curl_slist_free_all(request.headerList);
  request.headerList = nullptr;
  if (request.acceptTypes.empty()) {
    // A header with nothing after the colon removes libcurl's own Accept line, so no Accept header
    // is sent when the caller named no types.
    request.headerList = curl_slist_append(request.headerList, "Accept:");
  } else {
    std::string accept = "Accept: ";
    for (std::size_t at = 0; at < request.acceptTypes.size(); ++at) {
      accept += (at == 0 ? "" : ", ") + request.acceptTypes[at];
    }
    request.headerList = curl_slist_append(request.headerList, accept.c_str());
  }
  addHeaderLines(request, headers);
  request.optionalData = optional;
  // Every field the callbacks and pumpTransfer read is reset, so nothing from an earlier send
  // leaks into this one.
  request.connected = request.transferDone = request.paused = request.headersSent = false;
  request.dataSent = 0;
  request.connectAttempts = 0;
  request.result = CURLE_OK;
  request.body.clear();
  request.bodyOffset = 0;
  request.deferredError = 0;
  request.errorText[0] = '\0';
  {
    std::lock_guard<std::mutex> lock(request.headMutex);
    request.headersDone = false;
    request.headLines.clear();
    request.statusCode.clear();
    request.statusText.clear();
  }
  configure(request, *connection, *session);
  if (curl_multi_add_handle(request.multi, request.easy) != CURLM_OK) return ERROR_INTERNET_INTERNAL_ERROR;
  request.started = true;
  return 0;
}

namespace {

// A connection that was never made may be tried again: nothing of the
// request has reached the server.
bool retryConnection(Request &request) {
  // Only these two results can mean the connection was never made; any other failure is final.
  bool unreached = request.result == CURLE_COULDNT_CONNECT || request.result == CURLE_OPERATION_TIMEDOUT;
  // Retried only after the transfer ended, never once connected, and at most connectRetries times:
  // with 2 retries, up to three attempts are made.
  if (!request.transferDone || request.connected || !unreached || request.connectAttempts >= request.connectRetries) {
    return false;
  }
  ++request.connectAttempts;
  curl_multi_remove_handle(request.multi, request.easy);
  // Removing and re-adding the easy handle makes libcurl start the same transfer over.
  if (curl_multi_add_handle(request.multi, request.easy) != CURLM_OK) return false;  // the failure stands
  request.transferDone = false;
  request.result = CURLE_OK;
  return true;
}

// The idle limit of the phase the transfer is in.
DWORD idleLimitOf(const Request &request, DWORD receiveIdleMs) {
  // Before the head is out the send limit applies, between head and data the data-send limit, and
  // afterwards the limit the caller passed.
  if (requestSent(request)) return receiveIdleMs;
  return request.headersSent ? request.dataSendIdleMs : request.sendIdleMs;
}

}  // namespace

DWORD pumpTransfer(Request &request, const std::function<bool()> &ready, DWORD idleLimitMs) {
  // The idle clock starts over on each call, so time spent between calls by the caller is not
  // counted as idle.
  request.lastActivity = std::chrono::steady_clock::now();
  for (;;) {
    if (request.cancelled) return ERROR_INTERNET_OPERATION_CANCELLED;
    int running = 0;
    curl_multi_perform(request.multi, &running);
    int queued = 0;
    // Drains every message; a done message records the transfer's result for retryConnection and
    // the caller.
    while (CURLMsg *message = curl_multi_info_read(request.multi, &queued)) {
      if (message->msg == CURLMSG_DONE) {
        request.transferDone = true;
        request.result = message->data.result;
      }
    }
    // A retry goes straight back to perform without waiting.
    if (retryConnection(request)) continue;
    // `ready` is checked before the limits, so a caller whose condition already holds is never
    // failed by a time-out.
    if (ready() || request.transferDone) return 0;
    auto now = std::chrono::steady_clock::now();
    long waitMs = kPollSliceMs;
    if (request.deadline) {
      long left =
          static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(*request.deadline - now).count());
      // The deadline covers the whole request, whether or not a connection was made.
      if (left <= 0) return ERROR_INTERNET_TIMEOUT;
      waitMs = std::min(waitMs, left);
    }
    DWORD idleLimit = idleLimitOf(request, idleLimitMs);
    // Before the connection exists only libcurl's connect time-out and the deadline apply.
    if (request.connected && !noLimit(idleLimit)) {
      auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(now - request.lastActivity);
      long left = static_cast<long>(idleLimit) - static_cast<long>(idle.count());
      if (left <= 0) return ERROR_INTERNET_TIMEOUT;
      waitMs = std::min(waitMs, left);
    }
    // Waits for socket activity, a wakeup from wake(), or the shorter of the poll slice, the
    // deadline and the idle limit left.
    curl_multi_poll(request.multi, nullptr, 0, static_cast<int>(waitMs), nullptr);
  }
}

// Any result not listed is reported as an aborted connection.
DWORD errorOf(CURLcode code) {
  switch (code) {
    case CURLE_OK: return 0;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT: return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT: return ERROR_INTERNET_TIMEOUT;
    case CURLE_URL_MALFORMAT: return ERROR_INTERNET_INVALID_URL;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_GOT_NOTHING: return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    case CURLE_RECV_ERROR: return ERROR_INTERNET_CONNECTION_RESET;
    case CURLE_PEER_FAILED_VERIFICATION: return ERROR_INTERNET_INVALID_CA;
    case CURLE_SSL_CONNECT_ERROR: return ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
    case CURLE_LOGIN_DENIED: return ERROR_INTERNET_LOGIN_FAILURE;
    default: return ERROR_INTERNET_CONNECTION_ABORTED;
  }
}

}  // namespace winlayer::internet
