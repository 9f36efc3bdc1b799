// The icon at the left of a window's caption.
#ifndef WINLAYER_USER32_CAPTION_ICON_H
#define WINLAYER_USER32_CAPTION_ICON_H

#include "window.h"

namespace winlayer::user32 {

// Draws the window's icon into the caption rectangle (window DC coordinates)
// and returns the width it took, 0 when the caption shows none.
int drawCaptionIcon(const Window &window, HDC dc, const RECT &caption);

// Tells the display the picture the desktop shows for a top-level window: its
// large icon, else its small one, else its class's, else its owner's.
void announceDesktopIcon(HWND window);

}  // namespace winlayer::user32

#endif
