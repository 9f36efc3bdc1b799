// Window classes. A class belongs to the module instance that registered it;
// CS_GLOBALCLASS classes and the built-in ones are found from any instance.
#include <strings.h>

#include <vector>

#include "controls.h"
#include "window.h"

namespace winlayer::user32 {
namespace {

// Kept through static destruction, as the window records are.
std::vector<std::shared_ptr<WindowClass>> &classes() {
  // The vector is allocated once and never deleted, so it can still be searched while other
  // statics are being destroyed. Entries are shared_ptrs, so a caller holding a class from
  // findClass keeps it alive after UnregisterClassA erases it from the list.
  static auto &all = *new std::vector<std::shared_ptr<WindowClass>>;
  return all;
}
// Atoms are handed out upward from 0xC000, one per class, and the counter only ever increments.
// Built-in classes without a fixed atom draw from the same counter.
ATOM nextAtom = 0xC000;

// A name given as an integer resource matches by the atom in its low word. A string name compares
// without regard to case, so "Edit" and "EDIT" find the same class.
bool nameMatches(const WindowClass &windowClass, LPCSTR name) {
  if (IS_INTRESOURCE(name)) return windowClass.atom == LOWORD(reinterpret_cast<ULONG_PTR>(name));
  return strcasecmp(windowClass.name.c_str(), name) == 0;
}

// The instance a class lookup compares: no instance means the executable.
HINSTANCE normalInstance(HINSTANCE instance) { return instance != nullptr ? instance : GetModuleHandleA(nullptr); }

// Both Register entry points end here. A missing name or procedure is rejected. The built-in
// classes are registered first, so they take their atoms from the counter before any class of the
// caller's.
ATOM addClass(const WNDCLASSEXA &description) {
  if (description.lpszClassName == nullptr || description.lpfnWndProc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  registerSystemClasses();
  const HINSTANCE instance = normalInstance(description.hInstance);
  std::lock_guard<std::recursive_mutex> lock(treeMutex());
  for (const auto &existing : classes()) {
    // A duplicate is a non-system class of the same name in the same instance, or a CS_GLOBALCLASS
    // one from any instance. A built-in class of the same name does not block registration; the
    // new class then wins over it in findClass.
    if (existing->system || !nameMatches(*existing, description.lpszClassName)) continue;
    if (existing->instance == instance || (existing->style & CS_GLOBALCLASS)) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  auto windowClass = std::make_shared<WindowClass>();
  // A class registered by atom keeps an empty name, so GetClassNameA reports nothing for it.
  windowClass->name = IS_INTRESOURCE(description.lpszClassName) ? std::string() : description.lpszClassName;
  windowClass->instance = instance;
  windowClass->style = description.style;
  windowClass->procedure = description.lpfnWndProc;
  // Negative extra-byte counts are taken as zero.
  windowClass->classExtra = description.cbClsExtra > 0 ? description.cbClsExtra : 0;
  windowClass->windowExtra = description.cbWndExtra > 0 ? description.cbWndExtra : 0;
  windowClass->icon = description.hIcon;
  windowClass->smallIcon = description.hIconSm;
  windowClass->cursor = description.hCursor;
  windowClass->background = description.hbrBackground;
  // Only a string menu name is kept; a menu given as an integer resource id is dropped.
  if (description.lpszMenuName != nullptr && !IS_INTRESOURCE(description.lpszMenuName))
    windowClass->menuName = description.lpszMenuName;
  windowClass->atom = nextAtom++;
  classes().push_back(windowClass);
  return windowClass->atom;
}

}  // namespace

// Lookup order: a class of the caller's instance is returned at once. Failing that, a
// CS_GLOBALCLASS class is used, and only then a built-in one. With several global matches, the
// last one registered is kept. A null name finds nothing.
std::shared_ptr<WindowClass> findClass(LPCSTR name, HINSTANCE instance) {
  if (name == nullptr) return nullptr;
  registerSystemClasses();
  instance = normalInstance(instance);
  std::lock_guard<std::recursive_mutex> lock(treeMutex());
  std::shared_ptr<WindowClass> global, system;
  for (const auto &windowClass : classes()) {
    if (!nameMatches(*windowClass, name)) continue;
    if (windowClass->system)
      system = windowClass;
    else if (windowClass->instance == instance)
      return windowClass;
    else if (windowClass->style & CS_GLOBALCLASS)
      global = windowClass;
  }
  return global ? global : system;
}

void registerSystemClasses() {
  // call_once runs the registration once per process, even when several threads look up classes
  // together. Built-ins get CS_GLOBALCLASS so every instance finds them. The system flag keeps
  // them out of duplicate checks and UnregisterClassA.
  static std::once_flag once;
  std::call_once(once, [] {
    std::lock_guard<std::recursive_mutex> lock(treeMutex());
    for (const SystemClass &builtIn : systemClasses()) {
      auto windowClass = std::make_shared<WindowClass>();
      windowClass->name = builtIn.name;
      windowClass->style = builtIn.style | CS_GLOBALCLASS;
      windowClass->procedure = builtIn.procedure;
      windowClass->windowExtra = builtIn.windowExtra;
      windowClass->background = builtIn.background;
      // A built-in class with a fixed atom keeps it; the others take the next one from the shared
      // counter.
      windowClass->atom = builtIn.atom != 0 ? builtIn.atom : nextAtom++;
      windowClass->system = true;
      classes().push_back(windowClass);
    }
  });
}

// UnregisterClassA refuses while this count is above zero, so each positive delta needs a matching
// negative one.
void noteClassUse(const std::shared_ptr<WindowClass> &windowClass, int delta) {
  std::lock_guard<std::recursive_mutex> lock(treeMutex());
  windowClass->windows += delta;
}

}  // namespace winlayer::user32

using namespace winlayer::user32;

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA *windowClass) {
  // Both the native size and the 32-bit size of the structure are accepted in cbSize; any other
  // value is rejected.
  if (windowClass == nullptr ||
      (windowClass->cbSize != sizeof(WNDCLASSEXA) && windowClass->cbSize != WNDCLASSEX_SIZE32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return addClass(*windowClass);
}

ATOM WINAPI RegisterClassA(const WNDCLASSA *windowClass) {
  if (windowClass == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The older structure is widened to the extended one with no small icon, so both entry points
  // share addClass.
  WNDCLASSEXA extended{sizeof(WNDCLASSEXA),       windowClass->style,         windowClass->lpfnWndProc,
                       windowClass->cbClsExtra,   windowClass->cbWndExtra,    windowClass->hInstance,
                       windowClass->hIcon,        windowClass->hCursor,       windowClass->hbrBackground,
                       windowClass->lpszMenuName, windowClass->lpszClassName, nullptr};
  return addClass(extended);
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  if (className == nullptr) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  instance = normalInstance(instance);
  std::lock_guard<std::recursive_mutex> lock(treeMutex());
  auto &all = classes();
  for (auto it = all.begin(); it != all.end(); ++it) {
    // Only a non-system class of exactly this instance is removed. Global classes of other
    // instances and built-ins are skipped by this search.
    if ((*it)->system || (*it)->instance != instance || !nameMatches(**it, className)) continue;
    if ((*it)->windows > 0) {
      SetLastError(1412);  // ERROR_CLASS_HAS_WINDOWS
      return FALSE;
    }
    all.erase(it);
    return TRUE;
  }
  SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
  return FALSE;
}

// Reports the class that findClass would pick, so a global or built-in class is reported too.
// lpszClassName is the caller's own pointer, no menu name is returned, and cbSize is left
// unwritten.
BOOL WINAPI GetClassInfoExA(HINSTANCE instance, LPCSTR className, LPWNDCLASSEXA out) {
  auto windowClass = findClass(className, instance);
  if (!windowClass || out == nullptr) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  out->style = windowClass->style;
  out->lpfnWndProc = windowClass->procedure;
  out->cbClsExtra = windowClass->classExtra;
  out->cbWndExtra = windowClass->windowExtra;
  out->hInstance = windowClass->instance;
  out->hIcon = windowClass->icon;
  out->hCursor = windowClass->cursor;
  out->hbrBackground = windowClass->background;
  out->lpszMenuName = nullptr;
  out->lpszClassName = className;
  out->hIconSm = windowClass->smallIcon;
  // The class atom doubles as the nonzero success value.
  return windowClass->atom;
}

int WINAPI GetClassNameA(HWND handle, LPSTR buffer, int size) {
  WindowPtr window = checkedWindow(handle);
  if (!window || buffer == nullptr || size <= 0) return 0;
  // The name is cut to size-1 characters so the terminator always fits, and the copied length is
  // returned. For example, "ComboBox" into a 5-byte buffer gives "Comb" and 4.
  int length = static_cast<int>(window->windowClass->name.size());
  if (length > size - 1) length = size - 1;
  window->windowClass->name.copy(buffer, length);
  buffer[length] = '\0';
  return length;
}

// Only these indexes are answered; the class extra bytes cannot be read here. Any other index sets
// ERROR_INVALID_PARAMETER and returns 0.
ULONG_PTR WINAPI GetClassLongPtrA(HWND handle, int index) {
  WindowPtr window = checkedWindow(handle);
  if (!window) return 0;
  const WindowClass &windowClass = *window->windowClass;
  switch (index) {
    case GCL_STYLE: return windowClass.style;
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(windowClass.icon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(windowClass.smallIcon);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(windowClass.cursor);
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(windowClass.background);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(windowClass.procedure);
    default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
  }
}
