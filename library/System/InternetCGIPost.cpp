// Sending a CGI query string as a GET and taking back the answer page.
#include "InternetFetch.h"
#include "InternetReports.h"
#include "../util/long32.h"

#include <cstdlib>
#include <cstring>

using namespace internet;

namespace {

constexpr long kPageWithoutLength = 5120;

bool keptAsIs(unsigned char byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         byte == '=' || byte == '+' || byte == '?' || byte == '&';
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

  if (host == nullptr || strnlen(host, kTextSlot) >= kTextSlot) {
    GlobalFree(object);
    return nullptr;
  }
  VRXhOpen = InternetOpenA("ZUVI", INTERNET_OPEN_TYPE_DIRECT, "", nullptr, 0);
  if (VRXhOpen == nullptr) {
    warn(kPostOpen);
    GlobalFree(object);
    return nullptr;
  }
  VRXhConnect = InternetConnectA(VRXhOpen, host, INTERNET_INVALID_PORT_NUMBER, "", "", INTERNET_SERVICE_HTTP, 0, 0);
  if (VRXhConnect == nullptr) {
    warn(kPostConnect);
    GlobalFree(object);
    return nullptr;
  }
  HINTERNET request =
      HttpOpenRequestA(VRXhConnect, "GET", object, "HTTP/1.0", nullptr, nullptr, INTERNET_FLAG_NO_CACHE_WRITE, 0);
  HttpSendRequestA(request, nullptr, 0, nullptr, 0);  // judged by what can be read below
  if (request == nullptr) warn(kPostNoRequest);
  GlobalFree(object);

  char buffer[512];
  long announced = queryText(request, HTTP_QUERY_CONTENT_LENGTH, buffer) ? std::atol(buffer) : -1;
  if (announced < 0 || announced > kMaxBodyBytes) {
    warn(kPostQueryFailed);
    warn(kPostNoLength);
    announced = kPageWithoutLength;
  }
  auto *page = static_cast<char *>(GlobalAlloc(GPTR, static_cast<SIZE_T>(announced) + 1));
  DWORD got = 0;
  if (page != nullptr) InternetReadFile(request, page, static_cast<DWORD>(announced) + 1, &got);
  VRXInternetFileSize = static_cast<int>(got);
  keepStatus(request);
  InternetCloseHandle(request);
  return page;
}
