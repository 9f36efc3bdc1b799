// Class settings used whenever the library registers a window or dialog
// class; a host may change them before its next registration.
#include <vrx32/system.h>

namespace {
constexpr UINT defaultDialogStyle = 0x4023;  // CS_GLOBALCLASS | CS_OWNDC | CS_HREDRAW | CS_VREDRAW
constexpr UINT defaultWindowStyle = 0x0823;  // CS_SAVEBITS | CS_OWNDC | CS_HREDRAW | CS_VREDRAW
constexpr WORD arrowCursor = 32512;          // IDC_ARROW
constexpr int blackBrush = 4;                // BLACK_BRUSH
}  // namespace

// These hold zero until VRXResetInternal writes the defaults; each setter returns the value it
// stores.
UINT VRXInternalDialogStyle;
UINT VRXInternalWindowStyle;
HINSTANCE VRXInternalIconInstance;
LPCSTR VRXInternalIconName;
LPCSTR VRXInternalCursor;
HINSTANCE VRXInternalCursorInstance;
int VRXInternalStockObject;

UINT VRXGetInternalDialogStyle(void) { return VRXInternalDialogStyle; }
UINT VRXSetInternalDialogStyle(UINT style) { return VRXInternalDialogStyle = style; }
UINT VRXGetInternalWindowStyle(void) { return VRXInternalWindowStyle; }
UINT VRXSetInternalWindowStyle(UINT style) { return VRXInternalWindowStyle = style; }
HINSTANCE VRXGetInternalIconInstance(void) { return VRXInternalIconInstance; }
HINSTANCE VRXSetInternalIconInstance(HINSTANCE instance) { return VRXInternalIconInstance = instance; }
LPCSTR VRXGetInternalIconName(void) { return VRXInternalIconName; }
LPCSTR VRXSetInternalIconName(LPCSTR name) { return VRXInternalIconName = name; }
LPCSTR VRXGetInternalCursor(void) { return VRXInternalCursor; }
LPCSTR VRXSetInternalCursor(LPCSTR cursor) { return VRXInternalCursor = cursor; }
HINSTANCE VRXGetInternalCursorInstance(void) { return VRXInternalCursorInstance; }
HINSTANCE VRXSetInternalCursorInstance(HINSTANCE instance) { return VRXInternalCursorInstance = instance; }
int VRXGetInternalStockObject(void) { return VRXInternalStockObject; }
int VRXSetInternalStockObject(int object) { return VRXInternalStockObject = object; }

// Restores every setting. The icon and cursor instances copy whatever VRXDLLInstance holds at this
// call, so it should run after that variable is set.
void VRXResetInternal(void) {
  VRXInternalDialogStyle = defaultDialogStyle;
  VRXInternalWindowStyle = defaultWindowStyle;
  VRXInternalIconInstance = VRXDLLInstance;
  VRXInternalIconName = "VRXICON";
  // MAKEINTRESOURCE turns the numeric id into a pointer-sized value, so the cursor is named by
  // number, unlike the icon's string name.
  VRXInternalCursor = MAKEINTRESOURCE(arrowCursor);
  VRXInternalCursorInstance = VRXDLLInstance;
  VRXInternalStockObject = blackBrush;
}
