// The l-string calls of kernel32.
#include <windows.h>

#include <strings.h>

#include <cstring>

// A null text counts as length 0.
int WINAPI lstrlenA(LPCSTR text) { return text == nullptr ? 0 : static_cast<int>(std::strlen(text)); }

LPSTR WINAPI lstrcpyA(LPSTR dest, LPCSTR src) {
  if (dest == nullptr || src == nullptr) return nullptr;
  return std::strcpy(dest, src);
}

// Copies at most max-1 characters and always terminates. Example: "hello" with max 3 gives "he";
// max 0 or less leaves dest untouched.
LPSTR WINAPI lstrcpynA(LPSTR dest, LPCSTR src, int max) {
  if (dest == nullptr || src == nullptr || max <= 0) return dest;
  int i = 0;
  for (; i < max - 1 && src[i] != '\0'; ++i) dest[i] = src[i];
  dest[i] = '\0';
  return dest;
}

LPSTR WINAPI lstrcatA(LPSTR dest, LPCSTR src) {
  if (dest == nullptr || src == nullptr) return nullptr;
  return std::strcat(dest, src);
}

// A null string compares as empty, and the result is folded to -1, 0 or 1.
int WINAPI lstrcmpA(LPCSTR a, LPCSTR b) {
  int result = std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "");
  return result < 0 ? -1 : result > 0 ? 1 : 0;
}

int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b) {
  int result = strcasecmp(a != nullptr ? a : "", b != nullptr ? b : "");
  return result < 0 ? -1 : result > 0 ? 1 : 0;
}
