// Sending a CGI query string as a GET, or a body as a POST, and taking back
// the answer page.
#include "InternetFetch.h"
#include "InternetReports.h"
#include "../util/long32.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

using namespace internet;

namespace {

constexpr long kPageWithoutLength = 5120;

bool keptAsIs(unsigned char byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte == '=' ||
         byte == '+' || byte == '?' || byte == '&';
}

bool isBreakOrBlank(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// Full escaping: blanks and line breaks become '+', the kept characters
// stay, every other byte becomes %xx in lower-case hexadecimal.
void escapeFully(const char *query, char *object) {
  static const char kHex[] = "0123456789abcdef";
  for (const char *at = query; *at != '\0'; ++at) {
    auto byte = static_cast<unsigned char>(*at);
    if (isBreakOrBlank(*at)) {
      *object++ = '+';
    } else if (keptAsIs(byte)) {
      *object++ = *at;
    } else {
      *object++ = '%';
      *object++ = kHex[byte >> 4];
      *object++ = kHex[byte & 15];
    }
  }
}

// Clears the buffer and queries a header into it; false when that fails.
bool queryText(HINTERNET request, DWORD level, char (&buffer)[512]) {
  std::memset(buffer, 0, sizeof buffer);
  DWORD length = sizeof buffer;
  return HttpQueryInfoA(request, level, buffer, &length, nullptr) != FALSE;
}

void keepStatus(HINTERNET request) {
  char buffer[512];
  VRXInternetStatusCode = queryText(request, HTTP_QUERY_STATUS_CODE, buffer) ? vrx::strtol32(buffer, 10) : 0;
  if (!queryText(request, HTTP_QUERY_STATUS_TEXT, buffer)) buffer[0] = '\0';
  std::size_t phrase = strnlen(buffer, 125);
  std::memcpy(VRXInternetStatusText, buffer, phrase);
  std::memcpy(VRXInternetStatusText + phrase, "\r\n", 3);
}

// What a request that did not complete gives: an empty page, no status.
void *unansweredPage() {
  VRXInternetFileSize = 0;
  VRXInternetStatusCode = 0;
  std::memcpy(VRXInternetStatusText, "\r\n", 3);
  return GlobalAlloc(GPTR, kPageWithoutLength + 1);
}

// The answer page of a sent request with its status; null when the body is
// cut short or its end is unknown.
char *readPage(HINTERNET request) {
  long announced = announcedLength(request);
  if (announced == kConflictingLength) return nullptr;
  bool lengthKnown = announced >= 0;
  if (!lengthKnown) {
    warn(kPostQueryFailed);
    warn(kPostNoLength);
    announced = kPageWithoutLength;
  }
  // One byte more than is read: the page always ends in a zero.
  auto *page = static_cast<char *>(GlobalAlloc(GPTR, static_cast<SIZE_T>(announced) + 1));
  if (page == nullptr) return nullptr;
  long got = readBody(request, page, announced);
  if (got < 0 || (lengthKnown && got < announced)) {
    GlobalFree(page);
    return nullptr;
  }
  VRXInternetFileSize = static_cast<int>(got);
  keepStatus(request);
  return page;
}

}  // namespace

void *VRXInternetCGIPost(const char *host, char *query, int encode) {
  if (query == nullptr || query[0] == '\0') return nullptr;
  std::size_t length = std::strlen(query);
  auto *object = static_cast<char *>(GlobalAlloc(GPTR, 3 * length + 1));
  if (object == nullptr) return nullptr;
  if (encode == 1) {
    escapeFully(query, object);
  } else {
    for (char *at = query; *at != '\0'; ++at) {
      if (isBreakOrBlank(*at)) *at = '+';
    }
    std::memcpy(object, query, length);
  }
  // The caller's buffer keeps the script path only.
  char *lastQuestion = std::strrchr(query, '?');
  if (lastQuestion != nullptr) {
    *lastQuestion = '\0';
  } else {
    query[0] = '\0';
  }

  if (host == nullptr || strnlen(host, kTextSlot) >= kTextSlot || !openConnection(host, kPostOpen, kPostConnect)) {
    GlobalFree(object);
    return nullptr;
  }
  HINTERNET request =
      HttpOpenRequestA(VRXhConnect, "GET", object, "HTTP/1.0", nullptr, nullptr, INTERNET_FLAG_NO_CACHE_WRITE, 0);
  if (request == nullptr) warn(kPostNoRequest);
  GlobalFree(object);
  if (request == nullptr) return unansweredPage();
  char *page = nullptr;
  if (HttpSendRequestA(request, nullptr, 0, nullptr, 0)) page = readPage(request);
  InternetCloseHandle(request);
  return page != nullptr ? page : unansweredPage();
}

void *VRXInternetPostData(const char *url, const char *contentType, const char *body, int length) {
  char host[kTextSlot], path[kTextSlot];
  if (url == nullptr || contentType == nullptr || (body == nullptr && length != 0) || length < 0 ||
      strnlen(contentType, kTextSlot) >= kTextSlot || !splitUrl(url, host, path) || host[0] == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const DWORD secure = strncasecmp(url, "https://", 8) == 0 ? INTERNET_FLAG_SECURE : 0;
  if (!openConnection(host, kPostOpen, kPostConnect)) return nullptr;
  HINTERNET request = HttpOpenRequestA(VRXhConnect, "POST", path, "HTTP/1.0", nullptr, nullptr,
                                       INTERNET_FLAG_NO_CACHE_WRITE | secure, 0);
  if (request == nullptr) {
    warn(kPostNoRequest);
    return unansweredPage();
  }
  const std::string header = std::string("Content-Type: ") + contentType + "\r\n";
  char *page = nullptr;
  if (HttpSendRequestA(request, header.c_str(), static_cast<DWORD>(header.size()), const_cast<char *>(body),
                       static_cast<DWORD>(length)))
    page = readPage(request);
  InternetCloseHandle(request);
  return page != nullptr ? page : unansweredPage();
}
