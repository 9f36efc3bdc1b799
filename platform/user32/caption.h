// The title bar's boxes and what the mouse does there.
#ifndef WINLAYER_USER32_CAPTION_H
#define WINLAYER_USER32_CAPTION_H

#include "window.h"

namespace winlayer::user32 {

// The close box of a caption (window coordinates).
RECT closeBoxOf(const RECT &caption);
// Draws the minimize and maximize boxes that the style asks for, left of
// `right` in the caption; returns where they begin (`right` when none).
int drawMinimizeMaximizeBoxes(HDC dc, DWORD style, const RECT &caption, int right);
// Which part of the title bar a point on the screen is on: HTCAPTION, one of
// its boxes, or HTNOWHERE.
LRESULT captionHitTest(HWND handle, POINT screen);
// Moves the window with the pointer until the button is let go (Escape puts it
// back); `pressedAt` is the screen point where the button went down.
void dragByCaption(HWND handle, LPARAM pressedAt);

}  // namespace winlayer::user32

#endif
