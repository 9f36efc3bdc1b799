// The caret's blink: the edit controls show and hide their caret at this pace.
#include <windows.h>

UINT WINAPI GetCaretBlinkTime(void) { return 530; }
