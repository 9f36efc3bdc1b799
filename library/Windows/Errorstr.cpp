// Texts of the last platform and internet errors, shown by the console.
// They are only worked out while the console is open.
#include <vrx32/report.h>
#include <vrx32/system.h>
#include <wininet.h>

#include <cstring>

namespace {

char internetErrorText[100];

void copyToScratch(const char *text) {
  std::strncpy(VRXcBuf, text, sizeof VRXcBuf - 1);
  VRXcBuf[sizeof VRXcBuf - 1] = '\0';
}

// The failure text with the current last-error value, shown to the user and
// handed back in VRXcBuf.
char *reportInternetFailure(const char *what) {
  wsprintfA(internetErrorText, "%s%lu\n", what, static_cast<unsigned long>(GetLastError()));
  MessageBoxA(VRXhWnd, internetErrorText, "Internet Error", MB_ICONERROR);
  copyToScratch(internetErrorText);
  return VRXcBuf;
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

// Only an extended error carries a text of its own: the server's last answer.
char *VRXConsoleGetInternetErrorString(int code) {
  internetErrorText[0] = '\0';
  VRXcBuf[0] = '\0';
  if (VRXConsole != 1 || code != ERROR_INTERNET_EXTENDED_ERROR) return VRXcBuf;
  DWORD error = 0;
  DWORD length = 0;
  if (InternetGetLastResponseInfoA(&error, nullptr, &length) || length <= 1) return VRXcBuf;
  DWORD size = length + 1;
  HLOCAL block = LocalAlloc(LPTR, size);
  if (block == nullptr)
    return reportInternetFailure("Unable to allocate memory to display Internet error code. Error code: ");
  auto *text = static_cast<char *>(LocalLock(block));
  if (text == nullptr) {
    LocalFree(block);
    return reportInternetFailure("Unable to allocate memory. Error code: ");
  }
  if (!InternetGetLastResponseInfoA(&error, text, &size)) {
    LocalUnlock(block);
    LocalFree(block);
    return reportInternetFailure("Unable to get Internet error. Error code: ");
  }
  MessageBoxA(VRXhWnd, text, "Internet Error", MB_ICONERROR);
  LocalUnlock(block);
  LocalFree(block);
  return VRXcBuf;
}

char *VRXConsoleGetLastInternetErrorString(void) {
  return VRXConsoleGetInternetErrorString(static_cast<int>(GetLastError()));
}
