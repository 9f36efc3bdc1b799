/* The ANSI code page that the system's text is in (1252), to and from
   UTF-8, for what leaves the layer or the program as UTF-8 (window titles
   on a desktop, JSON bodies) and what comes in as UTF-8 (typed text). */
#ifndef WINLAYER_ANSI_CODE_PAGE_H
#define WINLAYER_ANSI_CODE_PAGE_H

#include <windows.h>

#ifdef __cplusplus
#include <string>
#include <string_view>

namespace winlayer::text {

// UTF-8 of text in the code page. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters
// of the same number, as the system's own conversion has it.
WINLAYER_EXPORT std::string utf8FromAnsi(std::string_view text);
// The code page's bytes of UTF-8 text; characters it lacks, and sequences
// cut short, are left out.
WINLAYER_EXPORT std::string ansiFromUtf8(std::string_view text);

}  // namespace winlayer::text
#endif

#endif
