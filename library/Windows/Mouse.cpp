// The mouse cursor calls: thin wrappers over the platform's cursor.
#include <vrx32/timer.h>

// ShowCursor moves a display counter and returns its new value, so each VRXMouseOff needs a
// matching VRXMouseOn.
int VRXMouseOn(void) { return ShowCursor(TRUE); }

int VRXMouseOff(void) { return ShowCursor(FALSE); }

HCURSOR VRXLoadMouse(const char *file) { return LoadCursorFromFileA(file); }

HCURSOR VRXSetMouse(HCURSOR cursor) { return SetCursor(cursor); }

int VRXFreeMouse(HCURSOR cursor) { return DestroyCursor(cursor); }

// Screen coordinates; if GetCursorPos fails, the zeroed point gives 0.
int VRXGetMouseX(void) {
  POINT position{0, 0};
  GetCursorPos(&position);
  return position.x;
}

int VRXGetMouseY(void) {
  POINT position{0, 0};
  GetCursorPos(&position);
  return position.y;
}
