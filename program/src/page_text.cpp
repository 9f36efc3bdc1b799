/*
 * Walks the answer page once, byte by byte, copying the readable text into a bounded output
 * buffer. Markup is skipped and a closing tag breaks the line.
 */
#include "page_text.h"

namespace vorlix {

size_t extractPageText(char *page, size_t length, char *output, size_t capacity) {
  if (capacity == 0) return 0;
  size_t written = 0;
  bool lineBroken = false;
  auto put = [&](char byte) {
    // Writes stop one byte short of capacity, leaving room for the final NUL.
    if (written + 1 < capacity) output[written++] = byte;
  };

  size_t at = 0;
  while (at < length) {
    const unsigned char byte = static_cast<unsigned char>(page[at]);
    if (byte == '&') {
      while (at < length && page[at] != ';') ++at;
      // An entity with no ';' before the end drops the rest of the page.
      if (at >= length) break;
      ++at;
    } else if (byte == '<') {
      while (at < length && page[at] != '\0') {
        ++at;
        // Each '/' met while scanning a tag adds a line break, but only once until the next blank
        // or printable character resets lineBroken.
        if (at < length && page[at] == '/') {
          ++at;
          if (!lineBroken) {
            put('\r');
            put('\n');
            lineBroken = true;
          }
        }
        if (at < length && page[at] == '>') break;
      }
      // Skips the '>' itself, or steps past the end when the tag is unclosed.
      ++at;
    } else if (byte == '|') {
      // The page itself is changed here as well as the output.
      page[at++] = ' ';
      put(' ');
    } else if (byte == ' ') {
      put(' ');
      lineBroken = false;
      ++at;
    } else if (byte < 0x20 || byte >= 0x80) {
      ++at;
    } else {
      put(static_cast<char>(byte));
      lineBroken = false;
      ++at;
    }
  }
  output[written] = '\0';
  return written;
}

}  // namespace vorlix
