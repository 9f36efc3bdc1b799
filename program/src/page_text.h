// Plain text of an answer page, for verbose mode.
#ifndef VORLIX_PAGE_TEXT_H
#define VORLIX_PAGE_TEXT_H

#include <cstddef>

namespace vorlix {

// Writes the text of the page's `length` bytes into `output` (at most
// `capacity` - 1 characters, then a NUL): entities and tags are dropped, a
// closing tag starts a new line once per run of text, vertical bars become
// blanks (in the page too), other control and high bytes are dropped.
// Returns the length of the text.
size_t extractPageText(char *page, size_t length, char *output, size_t capacity);

}  // namespace vorlix

#endif
