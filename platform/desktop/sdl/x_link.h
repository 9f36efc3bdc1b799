// SDL's connection to the X server, reached beside SDL for what it does not
// offer: waiting on the connection together with the layer's own wake-up,
// and going on when the server goes away instead of ending the process.
// Only the display's thread may call these.
#ifndef WINLAYER_DESKTOP_SDL_X_LINK_H
#define WINLAYER_DESKTOP_SDL_X_LINK_H

#include <SDL.h>

namespace winlayer::desktop {

// Installs, before SDL connects, the handler of a broken connection; `lost`
// runs on the display's thread when the server goes away.
void watchXConnection(void (*lost)());
// Takes the connection that this SDL window lives on: after this, a broken
// connection makes Xlib's calls fail and return instead of ending the
// process. Its file descriptor, or -1 when the window is not an X window.
int adoptXConnection(SDL_Window *window);
// Sends what is written and tells whether events are already read and wait
// in Xlib's queue, where polling the descriptor would not see them.
bool xEventsQueued();

}  // namespace winlayer::desktop

#endif
