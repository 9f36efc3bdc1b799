// SDL's events as the layer's input: keys as virtual keys, typed text in the
// program's ANSI code page, the mouse on the layer's screen.
#ifndef WINLAYER_DESKTOP_SDL_INPUT_H
#define WINLAYER_DESKTOP_SDL_INPUT_H

#include <SDL.h>
#include <winlayer/display.h>

#include <functional>

namespace winlayer::desktop {

// The virtual key of an SDL key, 0 for keys the layer does not know.
UINT virtualKeyOf(SDL_Keycode key);

class SdlInput {
 public:
  // `windowOf` names the layer's window of an SDL window id (null if none).
  explicit SdlInput(std::function<HWND(Uint32)> windowOf) : windowOf_(std::move(windowOf)) {}
  // Hands what the event means to the layer; events of no meaning are dropped.
  void translate(const SDL_Event &event);

 private:
  void mouse(InputKind kind, Uint32 windowId, Uint8 button);
  void key(const SDL_KeyboardEvent &event);

  std::function<HWND(Uint32)> windowOf_;
};

}  // namespace winlayer::desktop

#endif
