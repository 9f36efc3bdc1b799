// Fetching a URL into memory in one request.
#include "InternetFetch.h"
#include "InternetReports.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace internet {

namespace {

// Everything up to and including the first '/' goes; without one, all goes.
std::string_view afterSlash(std::string_view text) {
  std::size_t slash = text.find('/');
  return slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);
}

}  // namespace

bool splitUrl(const char *url, char (&host)[kTextSlot], char (&path)[kTextSlot]) {
  std::size_t length = strnlen(url, kTextSlot);
  // At most 127 characters, so the host, and the path with its added slash, fit with their
  // terminators.
  if (length >= kTextSlot) return false;
  std::string_view hostPart = afterSlash(afterSlash(std::string_view(url, length)));
  std::string_view pathPart = afterSlash(hostPart);
  hostPart = hostPart.substr(0, hostPart.find('/'));
  host[hostPart.copy(host, hostPart.size())] = '\0';
  path[0] = '/';
  path[pathPart.copy(path + 1, pathPart.size()) + 1] = '\0';
  return true;
}

void releaseSharedHandles() {
  for (HINTERNET *slot : {&VRXhConnect, &VRXhOpen}) {
    // Each slot is set to null even when already null, so later calls never see a closed handle.
    if (*slot != nullptr) InternetCloseHandle(*slot);
    *slot = nullptr;
  }
}

bool openConnection(const char *host, const Report &openFailed, const Report &connectFailed) {
  releaseSharedHandles();
  VRXhOpen = InternetOpenA("ZUVI", INTERNET_OPEN_TYPE_DIRECT, "", nullptr, 0);
  if (VRXhOpen == nullptr) {
    warn(openFailed);
    return false;
  }
  // The user's time-outs and retries reach every request of the session.
  VRXInternetOptions();
  VRXhConnect = InternetConnectA(VRXhOpen, host, INTERNET_INVALID_PORT_NUMBER, "", "", INTERNET_SERVICE_HTTP, 0, 0);
  if (VRXhConnect == nullptr) {
    warn(connectFailed);
    return false;
  }
  return true;
}

long announcedLength(HINTERNET request) {
  long announced = kNoLength;
  // Each successful query moves index to the next Content-Length header; the loop ends when none
  // remain. For example, "12" twice gives 12, "12" then "13" is conflicting, and "12x" is
  // unusable.
  for (DWORD index = 0;;) {
    char header[512] = {};
    DWORD headerLength = sizeof header;
    if (!HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH, header, &headerLength, &index)) break;
    char *end = nullptr;
    long value = std::strtol(header, &end, 10);
    if (end == header || *end != '\0' || value < 0 || value > kMaxBodyBytes) return kUnusableLength;
    if (announced != kNoLength && value != announced) return kConflictingLength;
    announced = value;
  }
  return announced;
}

long readBody(HINTERNET request, char *buffer, long size) {
  long total = 0;
  while (total < size) {
    DWORD got = 0;
    if (!InternetReadFile(request, buffer + total, static_cast<DWORD>(size - total), &got)) return -1;
    // A successful read of zero bytes ends the body, so the count may fall short of size.
    if (got == 0) break;
    total += static_cast<long>(got);
  }
  return total;
}

HINTERNET openFetch(const char *url, long &announced) {
  char host[kTextSlot], path[kTextSlot];
  if (url == nullptr || !splitUrl(url, host, path)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!openConnection(host, kFetchOpen, kFetchConnect)) return nullptr;
  HINTERNET request =
      HttpOpenRequestA(VRXhConnect, "GET", path, "HTTP/1.0", nullptr, nullptr, INTERNET_FLAG_NO_CACHE_WRITE, 0);
  if (request == nullptr) {
    warn(kFetchRequest);
    return nullptr;
  }
  const Report *failure = nullptr;
  if (!HttpSendRequestA(request, nullptr, 0, nullptr, 0)) {
    failure = &kFetchSend;
  } else {
    announced = announcedLength(request);
    if (announced == kNoLength) {
      failure = &kFetchNoLength;
    } else if (announced <= 0) {
      failure = &kFetchZeroLength;
    }
  }
  if (failure != nullptr) {
    warn(*failure);
    InternetCloseHandle(request);
    return nullptr;
  }
  return request;
}

}  // namespace internet

char *VRXInternetReadFile(const char *url) {
  long announced = 0;
  HINTERNET request = internet::openFetch(url, announced);
  if (request == nullptr) return nullptr;
  // GMEM_FIXED memory is not zeroed, which is why the terminator is written explicitly below.
  auto *block = static_cast<char *>(GlobalAlloc(GMEM_FIXED, static_cast<SIZE_T>(announced) + 1));
  // At most the announced bytes, so the terminator always fits.
  long got = block != nullptr ? internet::readBody(request, block, announced) : -1;
  // The request is closed before the allocation is checked, so a failed allocation still releases
  // it.
  InternetCloseHandle(request);
  if (block == nullptr) return nullptr;
  // A failed read (-1) counts as 0, which keeps the terminator's index inside the block.
  VRXInternetFileSize = static_cast<int>(got > 0 ? got : 0);
  block[VRXInternetFileSize] = '\0';
  // A body cut short is no page: what arrived may stop anywhere.
  if (got < announced || block[0] == '\0') {
    GlobalFree(block);
    return nullptr;
  }
  return block;
}
