// VRXPathMatch: case-sensitive wildcard matching with * and ?. A star takes
// the shortest run of text that lets the rest match, and the pattern
// character after it is compared literally (so "**" stands for one "*").
#include <vrx32/fileio.h>

namespace {

bool matches(const char *text, const char *pattern) {
  for (;;) {
    if (*pattern == '\0') return *text == '\0';
    if (*pattern == '*') {
      const char after = pattern[1];
      if (after == '\0') return true;
      for (const char *at = text;; ++at) {
        const bool fits = after == '?' ? *at != '\0' : *at == after;
        if (fits && matches(at + 1, pattern + 2)) return true;
        if (*at == '\0') return false;
      }
    }
    if (*text == '\0') return false;
    if (*pattern != '?' && *pattern != *text) return false;
    ++text;
    ++pattern;
  }
}

}  // namespace

int VRXPathMatch(const char *string, const char *pattern) {
  if (string == nullptr || pattern == nullptr) return 0;
  return matches(string, pattern) ? 1 : 0;
}
