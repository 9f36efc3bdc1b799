// Opening requests to the loopback test server.
#ifndef WINLAYER_WININET_TESTS_SUPPORT_H
#define WINLAYER_WININET_TESTS_SUPPORT_H

#include <testsupport/http_server.h>
#include <windows.h>
#include <wininet.h>

#include <string>

// Holds the three handles of one GET request, each made from the one before in the constructor.
// Their results are not checked, so a failed step surfaces through the errors of later calls.
struct OpenRequest {
  HINTERNET session = nullptr, connection = nullptr, request = nullptr;

  OpenRequest(const std::string &serverName, const std::string &object, INTERNET_PORT port = 0) {
    session = InternetOpenA("ZUVI", INTERNET_OPEN_TYPE_DIRECT, "", nullptr, 0);
    connection = InternetConnectA(session, serverName.c_str(), port, "", "", INTERNET_SERVICE_HTTP, 0, 0);
    request = HttpOpenRequestA(connection, "GET", object.c_str(), "HTTP/1.0", nullptr, nullptr,
                               INTERNET_FLAG_NO_CACHE_WRITE, 0);
  }
  // Closing the session also closes the connection and request opened under it, as
  // HandlesAndOptionsAreChecked relies on.
  ~OpenRequest() { InternetCloseHandle(session); }
  BOOL send() { return HttpSendRequestA(request, nullptr, 0, nullptr, 0); }
  // Options are set on the session, and their result is ignored.
  void option(DWORD option, DWORD value) { InternetSetOptionA(session, option, &value, sizeof value); }
  // The whole rest of the body, read in steps of `step` bytes.
  std::string readAll(DWORD step = 4096) {
    std::string body;
    std::string chunk(step, '\0');
    DWORD got = 0;
    while (InternetReadFile(request, chunk.data(), step, &got) && got > 0) body.append(chunk, 0, got);
    return body;
  }
  std::string query(DWORD level) {
    char buffer[512] = {};
    DWORD length = sizeof buffer;
    return HttpQueryInfoA(request, level, buffer, &length, nullptr) ? std::string(buffer, length) : "<none>";
  }
};

#endif
