// Compiled resources: each binary's tables register themselves when it
// loads; a module handle finds the tables of its own binary (the executable
// for the main module, the shared library's file otherwise).
#include <winlayer/resources.h>

#include <dlfcn.h>
#include <sys/auxv.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <strings.h>
#include <vector>

#include "user32.h"

namespace {

// Keeps the resource tables that loaded binaries register, marking each as the executable's or as
// a shared library's, identified by resolved file path. findResource picks the tables of the
// binary a module handle names and returns the first entry, in registration order, whose type and
// name both match, setting a separate error when no entry had the type. The Win32 calls wrap it:
// an HRSRC is a pointer to the entry, and loading or locking yields the entry's own data pointer.
struct Table {
  const WinLayerResource *items;
  size_t count;
  bool inExecutable;
  std::string path;  // the shared library's resolved path
};

// Guards tables(), used by registration and lookup from any thread.
std::mutex tableMutex;
std::vector<Table> &tables() {
  static std::vector<Table> all;
  return all;
}

// Two addresses lie in the same binary when dladdr gives them the same load base; null when the
// address lies in none.
const void *loadBaseOf(const void *address) {
  Dl_info info;
  return dladdr(address, &info) != 0 ? info.dli_fbase : nullptr;
}

// A null handle and the executable's own handle both mean the main program.
bool isMainModule(HMODULE module) { return module == nullptr || module == GetModuleHandleA(nullptr); }

// A name or type from the caller: a number (MAKEINTRESOURCE or "#123") or a name.
bool matches(const char *storedName, WORD storedId, LPCSTR wanted) {
  // Integer ids match only numbered entries, by low word; names match only named entries.
  if (IS_INTRESOURCE(wanted)) return storedName == nullptr && storedId == LOWORD(reinterpret_cast<ULONG_PTR>(wanted));
  // "#123" reads as id 123 through atoi; text atoi cannot read gives 0.
  if (wanted[0] == '#') return storedName == nullptr && storedId == static_cast<WORD>(std::atoi(wanted + 1));
  // Names compare without regard to case.
  return storedName != nullptr && strcasecmp(storedName, wanted) == 0;
}

}  // namespace

void WinLayerAddResources(const WinLayerResource *resources, size_t count) {
  Table table{resources, count, false, {}};
  // AT_PHDR points into the executable's image, so a table with the same load base was built into
  // the executable.
  table.inExecutable = loadBaseOf(resources) == loadBaseOf(reinterpret_cast<const void *>(getauxval(AT_PHDR)));
  Dl_info info;
  if (!table.inExecutable && dladdr(resources, &info) != 0 && info.dli_fname != nullptr) {
    char resolved[PATH_MAX];
    // The stored path, or dladdr's name when realpath fails, is compared byte for byte with
    // GetModuleFileNameA's result.
    table.path = realpath(info.dli_fname, resolved) ? resolved : info.dli_fname;
  }
  std::lock_guard<std::mutex> lock(tableMutex);
  tables().push_back(std::move(table));
}

namespace winlayer::user32 {

const WinLayerResource *findResource(HMODULE module, LPCSTR name, LPCSTR type) {
  if (name == nullptr || type == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const bool main = isMainModule(module);
  std::string path;
  if (!main) {
    char buffer[PATH_MAX];
    // A module whose file name cannot be found gets no tables searched.
    if (GetModuleFileNameA(module, buffer, sizeof buffer) == 0) {
      SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
      return nullptr;
    }
    path = buffer;
  }
  bool typeSeen = false;
  std::lock_guard<std::mutex> lock(tableMutex);
  for (const Table &table : tables()) {
    // The main module searches only executable tables; any other module only library tables whose
    // path equals its file name.
    if (main ? !table.inExecutable : (table.inExecutable || table.path != path)) continue;
    for (size_t i = 0; i < table.count; ++i) {
      const WinLayerResource &resource = table.items[i];
      if (!matches(resource.typeName, resource.typeId, type)) continue;
      // Lets the error tell a missing type from a missing name.
      typeSeen = true;
      if (matches(resource.name, resource.id, name)) return &resource;
    }
  }
  SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}

}  // namespace winlayer::user32

HRSRC WINAPI FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  return reinterpret_cast<HRSRC>(const_cast<WinLayerResource *>(winlayer::user32::findResource(module, name, type)));
}

HGLOBAL WINAPI LoadResource(HMODULE, HRSRC resource) {
  if (resource == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // The module is ignored; the data already sits in the registered table.
  return const_cast<void *>(reinterpret_cast<const WinLayerResource *>(resource)->data);
}

LPVOID WINAPI LockResource(HGLOBAL resource) { return resource; }

// Nothing was allocated, so there is nothing to free.
BOOL WINAPI FreeResource(HGLOBAL) { return FALSE; }

DWORD WINAPI SizeofResource(HMODULE, HRSRC resource) {
  if (resource == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return reinterpret_cast<const WinLayerResource *>(resource)->size;
}
