// Texts of the last platform and internet errors, shown by the console.
// They are only worked out while the console is open.
#include <vrx32/report.h>
#include <vrx32/system.h>

#include <cstring>

namespace {

void copyToScratch(const char *text) {
  std::strncpy(VRXcBuf, text, sizeof VRXcBuf - 1);
  VRXcBuf[sizeof VRXcBuf - 1] = '\0';
}

}  // namespace

char *VRXConsoleGetWindowsErrorString(int code) {
  if (VRXConsole != 1) return VRXcBuf;
  char *text = nullptr;
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, static_cast<DWORD>(code),
                     MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPSTR>(&text), 0, nullptr);
  if (length > 0 && text != nullptr) {
    copyToScratch(text);
    LocalFree(text);
  } else if (GetLastError() == ERROR_NOT_ENOUGH_MEMORY) {
    wsprintfA(VRXcBuf, "Unable to allocate memory to display Internet error code. Error code: %lu\n",
              static_cast<unsigned long>(GetLastError()));
    MessageBoxA(nullptr, VRXcBuf, "Internal Error", MB_ICONERROR);
  } else {
    copyToScratch("Internal Error : FormatMessage() failed!");
  }
  return VRXcBuf;
}

char *VRXConsoleGetLastWindowsErrorString(void) {
  return VRXConsoleGetWindowsErrorString(static_cast<int>(GetLastError()));
}
