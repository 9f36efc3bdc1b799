/* The presentation seam: the one interface between the window manager and
   whatever shows the screen, and the way input comes back from it.

   A display driver is a record of functions, chosen once at start-up by the
   environment variable WINLAYER_DISPLAY ("headless", the default, shows
   nothing). Each driver lives in its own folder under platform/desktop/ and
   is listed in platform/desktop/drivers.cpp; user32 and gdi32 know only
   this record.

   The contract:
   - Every top-level window (frames, dialogs, message boxes, pop-up menus,
     drop-down lists) is announced with createWindow once it has its
     surface and withdrawn with destroyWindow before the surface goes.
     moveWindow, showWindow and restack follow its place (screen
     coordinates), its visibility and the stacking order (all top-level
     windows, top first). Children are never announced: they draw into their
     top-level window's surface.
   - present hands over the window's whole surface (0x00RRGGBB words, rows
     top-down, `width` words a row) and the part of it that has changed
     (surface coordinates). The pixels are valid during the call only.
   - The layer calls these functions from the thread that acts on the window
     (mostly its owner; a thread drawing through GetDC presents too), from
     several threads at once; a driver serializes what it must, copies what
     it keeps, and never calls back into user32 or gdi32 from them.
   - Input: a driver reads its events on a thread of its own and hands each
     to deliverInput, which may be called from any thread at any time. It
     queues the event for the thread that owns the window and wakes that
     thread's message loop, which turns it into window messages there
     (hit testing, focus, the dialog manager), so no loop polls the driver.
*/
#ifndef WINLAYER_DISPLAY_H
#define WINLAYER_DISPLAY_H

#include <windows.h>

#ifdef __cplusplus
#include <cstddef>
#include <cstdint>

namespace winlayer::desktop {

enum class InputKind { MouseMove, MouseDown, MouseUp, KeyDown, KeyUp, Character, Close, Activate, Wheel };
enum class MouseButton { Left, Right, Middle };

struct InputEvent {
  InputKind kind = InputKind::MouseMove;
  // The top-level window the event belongs to. When null: the window under
  // the point for mouse events, the active window for the others.
  HWND window = nullptr;
  POINT point{};                           // mouse events: screen coordinates
  MouseButton button = MouseButton::Left;  // MouseDown, MouseUp
  UINT virtualKey = 0;                     // KeyDown, KeyUp: VK_* code
  // KeyDown: the character the key gives with the keyboard layout, or 0 when
  // it gives none (or the driver sends it as a Character event instead).
  // Character: the character typed (text that no single key gives).
  unsigned char character = 0;
  // Wheel: the turn, in WHEEL_DELTA steps per notch, positive away from the user.
  int wheelDelta = 0;
};

struct Display {
  const char *name;
  // Prepares the display for a screen of this size; false when it cannot
  // (the headless display is taken instead).
  bool (*open)(int width, int height, int bitsPerPixel);
  void (*createWindow)(HWND window, const RECT &onScreen);
  void (*destroyWindow)(HWND window);
  void (*moveWindow)(HWND window, const RECT &onScreen);
  void (*showWindow)(HWND window, bool visible);
  void (*restack)(const HWND *topFirst, size_t count);
  void (*present)(HWND window, const uint32_t *pixels, int width, int height, const RECT &damage);
  void (*setCursor)(HCURSOR cursor);
  // The window's title, in the ANSI code page, for the desktop's task bar.
  void (*setTitle)(HWND window, const char *title);
  // The picture the desktop shows for the window (0xAARRGGBB words, rows
  // top-down, valid during the call only); null pixels for none.
  void (*setIcon)(HWND window, const uint32_t *pixels, int width, int height);
};

// The display chosen at start-up.
WINLAYER_EXPORT const Display &display();
// Gives an event of the display to the layer (any thread).
WINLAYER_EXPORT void deliverInput(const InputEvent &event);
// The system cursor (IDC_* number) that a cursor handle shows, 0 for a
// cursor of the program's own; any thread may ask.
WINLAYER_EXPORT int systemCursorId(HCURSOR cursor);

}  // namespace winlayer::desktop
#endif

#endif
