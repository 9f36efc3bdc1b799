/*
 * Turns SDL events into the layer's InputEvents and hands each to deliverInput. translate is the
 * single entry point. It sends mouse and key events through mouse() and key(), and it builds
 * wheel, text and window events itself. Keys become Windows virtual keys plus an optional control
 * character. Typed text arrives as separate Character events, one per byte of the ANSI conversion.
 * Events the layer has no meaning for return without delivering anything.
 */
#include "sdl_input.h"

#include <winlayer/ansi_code_page.h>

namespace winlayer::desktop {
namespace {

// The screen point of the mouse: SDL's global position, which stays right
// while the layer moves the window under a dragging mouse.
POINT mouseOnScreen() {
  // The point comes from SDL's global mouse state rather than the event's window-relative fields,
  // so it is already in screen coordinates.
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  return {x, y};
}

// Any button other than right or middle, including the extra side buttons, counts as the left
// button.
MouseButton buttonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return MouseButton::Left;
  }
}

// The character a key gives without producing text: the controls that
// dialogs and edits expect as WM_CHAR, and Ctrl+letter.
unsigned char controlCharacterOf(SDL_Keycode key, Uint16 modifiers) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return '\r';
    case SDLK_TAB: return '\t';
    case SDLK_BACKSPACE: return '\b';
    case SDLK_ESCAPE: return 0x1B;
    default: break;
  }
  // Ctrl+letter gives the letter's position in the alphabet, so Ctrl+C gives 'c' - 'a' + 1 = 3.
  // With Alt also held, no character is produced.
  if ((modifiers & KMOD_CTRL) && !(modifiers & KMOD_ALT) && key >= SDLK_a && key <= SDLK_z)
    return static_cast<unsigned char>(key - SDLK_a + 1);
  return 0;
}

}  // namespace

UINT virtualKeyOf(SDL_Keycode key) {
  // SDL keycodes for letters are the lowercase characters, and the virtual key is the uppercase
  // one: SDLK_c gives 'A' + 2 = 'C'. F5 gives VK_F1 + 4. This relies on each of the three SDL
  // ranges being contiguous.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
  switch (key) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    // A 0 here makes key() drop the event, for both press and release.
    default: return 0;
  }
}

void SdlInput::mouse(InputKind kind, Uint32 windowId, Uint8 button) {
  InputEvent event;
  event.kind = kind;
  // A press goes to the window the layer has under the point: SDL may still
  // name the window the pointer just left. Moves and the release stay with
  // SDL's window, which holds the mouse while a button is down.
  event.window = kind == InputKind::MouseDown ? nullptr : windowOf_(windowId);
  // The press takes the same screen point, so the layer can find the window under it itself.
  event.point = mouseOnScreen();
  event.button = buttonOf(button);
  deliverInput(event);
}

void SdlInput::key(const SDL_KeyboardEvent &sdl) {
  InputEvent event;
  event.kind = sdl.type == SDL_KEYDOWN ? InputKind::KeyDown : InputKind::KeyUp;
  event.window = windowOf_(sdl.windowID);
  event.virtualKey = virtualKeyOf(sdl.keysym.sym);
  // Keys with no virtual key are dropped before anything is delivered.
  if (event.virtualKey == 0) return;
  // Only presses carry a character. Printable text comes separately as SDL_TEXTINPUT, so the two
  // paths do not double up.
  if (event.kind == InputKind::KeyDown) event.character = controlCharacterOf(sdl.keysym.sym, sdl.keysym.mod);
  deliverInput(event);
}

void SdlInput::translate(const SDL_Event &sdl) {
  switch (sdl.type) {
    // Motion is reported as a left-button move whatever buttons are held.
    case SDL_MOUSEMOTION: mouse(InputKind::MouseMove, sdl.motion.windowID, SDL_BUTTON_LEFT); break;
    case SDL_MOUSEBUTTONDOWN: mouse(InputKind::MouseDown, sdl.button.windowID, sdl.button.button); break;
    case SDL_MOUSEBUTTONUP: mouse(InputKind::MouseUp, sdl.button.windowID, sdl.button.button); break;
    case SDL_MOUSEWHEEL: {
      InputEvent event;
      event.kind = InputKind::Wheel;
      event.window = windowOf_(sdl.wheel.windowID);
      event.point = mouseOnScreen();
      // Each notch of wheel.y becomes one WHEEL_DELTA; with a flipped wheel the sign is reversed
      // first. So y = 1 flipped gives -120. A purely horizontal scroll leaves y at 0 and is
      // dropped below.
      event.wheelDelta = (sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -sdl.wheel.y : sdl.wheel.y) * WHEEL_DELTA;
      if (event.wheelDelta != 0) deliverInput(event);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: key(sdl.key); break;
    case SDL_TEXTINPUT: {
      InputEvent event;
      event.kind = InputKind::Character;
      event.window = windowOf_(sdl.text.windowID);
      // One Character event per byte that ansiFromUtf8 returns, in order. The same event object is
      // reused, with only the character changed each time.
      for (char c : text::ansiFromUtf8(sdl.text.text)) {
        event.character = static_cast<unsigned char>(c);
        deliverInput(event);
      }
      break;
    }
    case SDL_WINDOWEVENT: {
      InputEvent event;
      event.window = windowOf_(sdl.window.windowID);
      // Only close and focus-gained mean anything to the layer. Every other window event leaves
      // before delivery, as does any event for an SDL window the layer does not know.
      if (sdl.window.event == SDL_WINDOWEVENT_CLOSE)
        event.kind = InputKind::Close;
      else if (sdl.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        event.kind = InputKind::Activate;
      else
        break;
      if (event.window != nullptr) deliverInput(event);
      break;
    }
    default: break;
  }
}

}  // namespace winlayer::desktop
