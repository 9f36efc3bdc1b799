// wsprintfA: the platform's small printf. Its output stops at 1024
// characters, and its 'l' size prefix means 32 bits, as LONG does here.
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

int WINAPIV wsprintfA(LPSTR buffer, LPCSTR format, ...) {
  std::string native;
  for (const char *p = format; *p != '\0'; ++p) {
    native += *p;
    if (*p != '%') continue;
    for (++p; *p != '\0' && std::string("-+ #0123456789.").find(*p) != std::string::npos; ++p) native += *p;
    while (*p == 'l' || *p == 'h') ++p;  // every integer argument is 32 bits wide
    if (*p == '\0') break;
    native += *p;
  }
  va_list arguments;
  va_start(arguments, format);
  char output[1025];
  int length = std::vsnprintf(output, sizeof output, native.c_str(), arguments);
  va_end(arguments);
  if (length < 0) length = 0;
  if (length > 1024) length = 1024;
  output[length] = '\0';
  std::memcpy(buffer, output, static_cast<size_t>(length) + 1);
  return length;
}
