/*
 * Keeps every open internet object in one table keyed by its handle. insert gives each object a
 * new handle value, find hands out a shared pointer that keeps the object alive even after it is
 * closed, and close removes a handle together with everything under it, then marks those objects
 * cancelled and wakes any waiter. setting looks up an option on an object and then its parents.
 * The last response text is kept separately for each thread.
 */
#include "objects.h"

#include <map>
#include <mutex>
#include <vector>

namespace winlayer::internet {

namespace {

std::mutex tableMutex;
std::map<HINTERNET, std::shared_ptr<Object>> table;
// Each insert steps the value by 4.
uintptr_t nextHandleValue = 0xCC0004;  // never reused, never 0

thread_local std::string lastResponseInfo;

}  // namespace

HINTERNET insert(std::shared_ptr<Object> object) {
  std::lock_guard<std::mutex> lock(tableMutex);
  HINTERNET handle = reinterpret_cast<HINTERNET>(nextHandleValue);
  nextHandleValue += 4;
  object->handle = handle;
  table.emplace(handle, std::move(object));
  return handle;
}

std::shared_ptr<Object> find(HINTERNET handle) {
  std::lock_guard<std::mutex> lock(tableMutex);
  auto found = table.find(handle);
  return found == table.end() ? nullptr : found->second;
}

bool close(HINTERNET handle) {
  std::vector<std::shared_ptr<Object>> closing;
  {
    std::lock_guard<std::mutex> lock(tableMutex);
    auto found = table.find(handle);
    if (found == table.end()) return false;
    closing.push_back(found->second);
    table.erase(found);
    // Children always come after their parent in `closing`, so one pass
    // per level collects the whole subtree.
    for (std::size_t at = 0; at < closing.size(); ++at) {
      for (auto child = table.begin(); child != table.end();) {
        // Only the objects already removed are compared, so an object whose parent was never in
        // the table stays.
        if (child->second->parent == closing[at]) {
          closing.push_back(child->second);
          child = table.erase(child);
        } else {
          ++child;
        }
      }
    }
  }
  // Cancelling and waking happen after the table lock is released, so a woken waiter can call find
  // or close without waiting on it.
  for (auto &object : closing) {
    object->cancelled = true;
    object->wake();
  }
  return true;
}

std::optional<DWORD> setting(const Object &object, std::optional<DWORD> Settings::*field) {
  // The first level that has the option set wins: request, then connection, then session; each
  // level is read under its own lock.
  for (const Object *at = &object; at != nullptr; at = at->parent.get()) {
    std::lock_guard<std::mutex> lock(at->settingsMutex);
    if (at->settings.*field) return at->settings.*field;
  }
  return std::nullopt;
}

std::optional<std::string> setting(const Object &object, std::optional<std::string> Settings::*field) {
  for (const Object *at = &object; at != nullptr; at = at->parent.get()) {
    std::lock_guard<std::mutex> lock(at->settingsMutex);
    if (at->settings.*field) return at->settings.*field;
  }
  return std::nullopt;
}

// The text is thread-local, so a failure on one thread does not change what another thread reads.
void setResponseInfo(const std::string &text) { lastResponseInfo = text; }

const std::string &responseInfo() { return lastResponseInfo; }

}  // namespace winlayer::internet
