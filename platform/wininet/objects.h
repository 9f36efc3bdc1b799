// Internet handles: sessions, connections and requests in one table keyed
// by handle value, so a closed or foreign handle is refused, never
// dereferenced. An object lives while a call still uses it; closing a handle
// only unlinks it (with its children) and cancels what blocks on it.
#ifndef WINLAYER_WININET_OBJECTS_H
#define WINLAYER_WININET_OBJECTS_H

#include <wininet.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace winlayer::internet {

enum class Kind { session, connection, request };

// Settings a handle holds itself or takes from its parent.
struct Settings {
  std::optional<DWORD> connectTimeout, connectRetries, sendTimeout, receiveTimeout, dataSendTimeout, dataReceiveTimeout,
      securityFlags;
  std::optional<std::string> userName, password;
};

struct Object {
  explicit Object(Kind kind) : kind(kind) {}
  virtual ~Object() = default;
  // Wakes a call blocked on this object; it then sees `cancelled`.
  virtual void wake() {}

  const Kind kind;
  HINTERNET handle = nullptr;
  std::shared_ptr<Object> parent;
  mutable std::mutex settingsMutex;
  Settings settings;
  std::atomic<bool> cancelled{false};
};

struct Session : Object {
  Session() : Object(Kind::session) {}
  std::string agent;
  DWORD accessType = INTERNET_OPEN_TYPE_DIRECT;
  std::string proxy;
};

struct Connection : Object {
  Connection() : Object(Kind::connection) {}
  std::string host;        // without the port
  INTERNET_PORT port = 0;  // 0: the default port of the scheme
};

// Registers the object and gives it its handle value.
HINTERNET insert(std::shared_ptr<Object> object);
// The live object of `handle`, or null.
std::shared_ptr<Object> find(HINTERNET handle);
// Unlinks `handle` and everything opened below it, cancelling each; false
// when the handle is unknown.
bool close(HINTERNET handle);

// Effective settings: the handle's own value, else the nearest parent's.
std::optional<DWORD> setting(const Object &object, std::optional<DWORD> Settings::*field);
std::optional<std::string> setting(const Object &object, std::optional<std::string> Settings::*field);

// Remembers the text behind the calling thread's last failure.
void setResponseInfo(const std::string &text);
const std::string &responseInfo();

}  // namespace winlayer::internet

#endif
