// Sessions, connections, options and closing.
#include "objects.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

using namespace winlayer::internet;

namespace {

// Sets the thread's last error and returns FALSE.
BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Turns an absent text into the fallback, so a null agent or proxy is stored as "".
std::string textOr(LPCSTR text, const char *fallback = "") { return text != nullptr ? text : fallback; }

// "host:port" names its own port; a bare IPv6 address (more colons) or a
// bracketed one keeps its colons.
void splitServerName(const std::string &name, std::string &host, INTERNET_PORT &port) {
  host = name;
  if (name.size() > 1 && name.front() == '[') {
    std::size_t close = name.find(']');
    if (close == std::string::npos) return;
    host = name.substr(1, close - 1);
    if (close + 1 < name.size() && name[close + 1] == ':')
      port = static_cast<INTERNET_PORT>(std::atoi(name.c_str() + close + 2));
    return;
  }
  std::size_t colon = name.find(':');
  if (colon == std::string::npos || name.find(':', colon + 1) != std::string::npos) return;
  std::string digits = name.substr(colon + 1);
  if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return;
  long value = std::atol(digits.c_str());
  if (value < 1 || value > 65535) return;
  host = name.substr(0, colon);
  port = static_cast<INTERNET_PORT>(value);
}

// Maps each numeric option to the Settings member that holds it; null means the option is not a
// number.
std::optional<DWORD> Settings::*numberField(DWORD option) {
  switch (option) {
    case INTERNET_OPTION_CONNECT_TIMEOUT: return &Settings::connectTimeout;
    case INTERNET_OPTION_CONNECT_RETRIES: return &Settings::connectRetries;
    case INTERNET_OPTION_SEND_TIMEOUT: return &Settings::sendTimeout;
    case INTERNET_OPTION_RECEIVE_TIMEOUT: return &Settings::receiveTimeout;
    case INTERNET_OPTION_DATA_SEND_TIMEOUT: return &Settings::dataSendTimeout;
    case INTERNET_OPTION_DATA_RECEIVE_TIMEOUT: return &Settings::dataReceiveTimeout;
    case INTERNET_OPTION_SECURITY_FLAGS: return &Settings::securityFlags;
    default: return nullptr;
  }
}

}  // namespace

// The two unnamed parameters are accepted and ignored.
HINTERNET WINAPI InternetOpenA(LPCSTR agent, DWORD accessType, LPCSTR proxy, LPCSTR, DWORD) {
  auto session = std::make_shared<Session>();
  session->agent = textOr(agent);
  session->accessType = accessType;
  session->proxy = textOr(proxy);
  // A proxy session without a proxy name is refused before any handle is made.
  if (accessType == INTERNET_OPEN_TYPE_PROXY && session->proxy.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HINTERNET handle = insert(std::move(session));
  SetLastError(ERROR_SUCCESS);
  return handle;
}

HINTERNET WINAPI InternetConnectA(HINTERNET sessionHandle, LPCSTR serverName, INTERNET_PORT serverPort, LPCSTR userName,
                                  LPCSTR password, DWORD service, DWORD, DWORD_PTR) {
  auto parent = find(sessionHandle);
  if (parent == nullptr || parent->kind != Kind::session) {
    SetLastError(parent == nullptr ? ERROR_INVALID_HANDLE : ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    return nullptr;
  }
  // Only the HTTP service is served; other services are refused here.
  if (service != INTERNET_SERVICE_HTTP) {
    SetLastError(ERROR_INTERNET_PROTOCOL_NOT_FOUND);
    return nullptr;
  }
  if (serverName == nullptr || serverName[0] == '\0') {
    SetLastError(ERROR_INTERNET_INVALID_URL);
    return nullptr;
  }
  auto connection = std::make_shared<Connection>();
  connection->parent = parent;
  connection->port = serverPort;
  // A port inside the server name overrides serverPort.
  splitServerName(serverName, connection->host, connection->port);
  // Credentials are kept in the connection's own settings, so each request below it takes them
  // through setting() unless it has its own.
  if (userName != nullptr && userName[0] != '\0') {
    connection->settings.userName = userName;
    connection->settings.password = textOr(password);
  }
  HINTERNET handle = insert(std::move(connection));
  SetLastError(ERROR_SUCCESS);
  return handle;
}

// Values are stored on the given handle only; handles below it inherit them unless they set their
// own, and a request reads them when its transfer starts.
BOOL WINAPI InternetSetOptionA(HINTERNET handle, DWORD option, LPVOID buffer, DWORD bufferLength) {
  auto object = find(handle);
  if (object == nullptr) return fail(ERROR_INVALID_HANDLE);
  if (buffer == nullptr) return fail(ERROR_INVALID_PARAMETER);
  // Held while writing, as readers on other threads may fetch settings through setting() at the
  // same time.
  std::lock_guard<std::mutex> lock(object->settingsMutex);
  if (auto field = numberField(option)) {
    if (bufferLength < sizeof(DWORD)) return fail(ERROR_INTERNET_BAD_OPTION_LENGTH);
    DWORD value;
    // Copied bytewise because the caller's buffer need not be aligned for a DWORD.
    std::memcpy(&value, buffer, sizeof value);
    object->settings.*field = value;
    return TRUE;
  }
  if (option == INTERNET_OPTION_USERNAME || option == INTERNET_OPTION_PASSWORD) {
    // The length counts characters; a terminator inside it ends the text.
    const char *text = static_cast<const char *>(buffer);
    std::string value(text, strnlen(text, bufferLength));
    (option == INTERNET_OPTION_USERNAME ? object->settings.userName : object->settings.password) = value;
    return TRUE;
  }
  return fail(ERROR_INTERNET_INVALID_OPTION);
}

BOOL WINAPI InternetCloseHandle(HINTERNET handle) {
  // close() cancels and unlinks the handle and all below it; an unknown or already closed handle
  // gives ERROR_INVALID_HANDLE.
  if (!close(handle)) return fail(ERROR_INVALID_HANDLE);
  return TRUE;
}

// Hands out the text kept for the calling thread's last failure; the error number is always 0.
BOOL WINAPI InternetGetLastResponseInfoA(LPDWORD error, LPSTR buffer, LPDWORD bufferLength) {
  if (error == nullptr || bufferLength == nullptr) return fail(ERROR_INVALID_PARAMETER);
  const std::string &text = responseInfo();
  *error = 0;
  // Needs room for the terminator; on failure the length counts it, on success it does not.
  if (buffer == nullptr || *bufferLength < text.size() + 1) {
    *bufferLength = static_cast<DWORD>(text.size() + 1);
    return fail(ERROR_INSUFFICIENT_BUFFER);
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  *bufferLength = static_cast<DWORD>(text.size());
  return TRUE;
}
