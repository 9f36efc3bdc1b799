/* user32: combo boxes, scroll bars and the clipboard. Included by winuser.h. */
#ifndef WINLAYER_WINUSER_CONTROLS_H
#define WINLAYER_WINUSER_CONTROLS_H

#include <windef.h>

#endif
