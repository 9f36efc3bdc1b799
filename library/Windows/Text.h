// State shared by the font table and the text drawing.
#ifndef VRX_WINDOWS_TEXT_H
#define VRX_WINDOWS_TEXT_H

namespace vrx::text {

constexpr char module[] = "Windows/Text";

extern int font_ready;    // set by VRXInitFont; nothing else works before it
extern int font_count;    // used entries of VRXFont
extern int current_font;  // index last asked of VRXDefText

}  // namespace vrx::text

#endif
