// In-place surgery on zero-terminated byte strings. Characters arrive as
// integers and only their low byte counts.
#include <vrx32/strings.h>

#include <cstring>

namespace {

inline char asChar(int ch) { return static_cast<char>(ch & 0xFF); }

}  // namespace

int delchar(char *str, int pos) {
  const int length = static_cast<int>(std::strlen(str));
  if (pos >= 0 && pos < length) std::memmove(str + pos, str + pos + 1, static_cast<size_t>(length - pos));
  return length;
}

// The first character is never examined: callers use it to keep a leading
// mark while removing a later one.
int strdel(char *str, int ch) {
  if (str[0] == '\0') return 0;
  const char wanted = asChar(ch);
  int position = 1;
  while (str[position] != '\0' && str[position] != wanted) ++position;
  return delchar(str, position);
}

int strdelall(char *str, int ch) {
  const char wanted = asChar(ch);
  const int length = static_cast<int>(std::strlen(str));
  int kept = 0;
  int lengthBeforeLast = length;
  for (int i = 0; i < length; ++i) {
    if (str[i] == wanted) {
      // The length the string had when this occurrence went.
      lengthBeforeLast = length - (i - kept);
    } else {
      str[kept++] = str[i];
    }
  }
  str[kept] = '\0';
  return lengthBeforeLast;
}

int strrepall(char *str, int from, int to) {
  const char original = asChar(from);
  const char replacement = asChar(to);
  for (char *cursor = str; *cursor != '\0'; ++cursor) {
    if (*cursor == original) *cursor = replacement;
  }
  return 0;
}

char *strcpyuntil(char *dst, const char *src, int ch) {
  const char stop = asChar(ch);
  while (*src != '\0' && *src != stop) *dst++ = *src++;
  *dst = '\0';
  return dst;
}

int strdeluntil(char *str, int ch) {
  const char stop = asChar(ch);
  const size_t length = std::strlen(str);
  const char *found = stop == '\0' ? nullptr : static_cast<const char *>(std::memchr(str, stop, length));
  if (found == nullptr) {
    str[0] = '\0';
    return 0;
  }
  const size_t remaining = length - static_cast<size_t>(found - str);
  std::memmove(str, found + 1, remaining);
  return static_cast<int>(remaining);
}
