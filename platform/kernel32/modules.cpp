// Modules: the program's executable and the shared libraries that register
// themselves. Each has an instance handle, a file name and, for libraries,
// an entry that the layer calls on process and thread attach and detach.
#include <winlayer/layer.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "modules.h"

namespace {

// One registered library: its lower-case name for GetModuleHandleA, its resolved file path, and an
// entry that may be null.
struct Module {
  std::string name;  // lower case, e.g. "vrx32.dll"
  std::string path;
  WinLayerDllEntry entry;
};

std::mutex moduleMutex;
// unique_ptr keeps each record at a fixed address while the vector grows, which the handles rely
// on.
std::vector<std::unique_ptr<Module>> modules;  // the handle is the record's address
// The executable's record; it is never in modules, and its path is read afresh on each request.
Module mainModule{"", "", nullptr};
std::string commandLine;

// One byte is held back for the terminator that readlink does not write; an error or empty result
// gives an empty string.
std::string executablePath() {
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  path[length] = '\0';
  return path;
}

std::string lower(std::string text) {
  for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// "vrx32", "vrx32.dll" and "VRX32.DLL" name the same module.
bool sameModuleName(const std::string &registered, const char *asked) {
  // Example: "VRX32" lowers to "vrx32", and "vrx32" plus ".dll" equals the registered "vrx32.dll".
  std::string wanted = lower(asked);
  return wanted == registered || wanted + ".dll" == registered;
}

Module *findModule(HMODULE handle) {
  // A null handle means the executable.
  if (handle == nullptr || handle == reinterpret_cast<HMODULE>(&mainModule)) return &mainModule;
  for (auto &module : modules)
    if (reinterpret_cast<HMODULE>(module.get()) == handle) return module.get();
  return nullptr;
}

}  // namespace

// The entries are copied out under the lock and called after it is released, so an entry may
// itself register or look up modules without deadlock.
void winlayer::notifyModules(DWORD reason) {
  std::vector<std::pair<WinLayerDllEntry, HINSTANCE>> entries;
  {
    std::lock_guard<std::mutex> lock(moduleMutex);
    for (auto &module : modules)
      if (module->entry) entries.emplace_back(module->entry, reinterpret_cast<HINSTANCE>(module.get()));
  }
  for (auto &entry : entries) entry.first(entry.second, reason, nullptr);
}

// The anchor is any address inside the library; dladdr finds the file holding it and realpath
// resolves it where it can. The attach call comes after the record is in the table and outside the
// lock.
HINSTANCE WinLayerRegisterModule(const char *name, WinLayerDllEntry entry, const void *anchor) {
  auto module = std::make_unique<Module>();
  module->name = lower(name != nullptr ? name : "");
  module->entry = entry;
  Dl_info info;
  if (anchor != nullptr && dladdr(anchor, &info) != 0 && info.dli_fname != nullptr) {
    char resolved[4096];
    module->path = realpath(info.dli_fname, resolved) ? resolved : info.dli_fname;
  }
  auto instance = reinterpret_cast<HINSTANCE>(module.get());
  {
    std::lock_guard<std::mutex> lock(moduleMutex);
    modules.push_back(std::move(module));
  }
  if (entry) entry(instance, DLL_PROCESS_ATTACH, nullptr);
  return instance;
}

// The record leaves the table under the lock but is destroyed only after the detach call. An
// unknown instance does nothing.
void WinLayerUnregisterModule(HINSTANCE instance) {
  std::unique_ptr<Module> gone;
  {
    std::lock_guard<std::mutex> lock(moduleMutex);
    for (auto it = modules.begin(); it != modules.end(); ++it) {
      if (reinterpret_cast<HINSTANCE>(it->get()) == instance) {
        gone = std::move(*it);
        modules.erase(it);
        break;
      }
    }
  }
  if (gone && gone->entry) gone->entry(instance, DLL_PROCESS_DETACH, nullptr);
}

DWORD WINAPI GetModuleFileNameA(HMODULE handle, LPSTR buffer, DWORD size) {
  std::string path;
  {
    std::lock_guard<std::mutex> lock(moduleMutex);
    Module *module = findModule(handle);
    if (module == nullptr) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return 0;
    }
    path = module == &mainModule ? executablePath() : module->path;
  }
  if (buffer == nullptr || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // Like the platform: a path that does not fit is cut and still terminated.
  const DWORD length = static_cast<DWORD>(path.size());
  // Example: a 20-character path with size 10 copies 9 characters and the terminator, then returns
  // 10 with ERROR_INSUFFICIENT_BUFFER.
  const DWORD copied = length < size ? length : size - 1;
  std::memcpy(buffer, path.data(), copied);
  buffer[copied] = '\0';
  if (copied < length) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  return copied;
}

HMODULE WINAPI GetModuleHandleA(LPCSTR name) {
  if (name == nullptr) return reinterpret_cast<HMODULE>(&mainModule);
  std::lock_guard<std::mutex> lock(moduleMutex);
  for (auto &module : modules)
    if (sameModuleName(module->name, name)) return reinterpret_cast<HMODULE>(module.get());
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

// Holds only the arguments after the program name, joined by single spaces without quoting; empty
// until WinLayerSetCommandLine runs.
LPSTR WINAPI GetCommandLineA(void) { return commandLine.data(); }

void WinLayerSetCommandLine(int argc, char **argv) {
  commandLine.clear();
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
}
