/* user32: mouse cursors and cursor files. Included by winuser.h. */
#ifndef WINLAYER_WINUSER_CURSORS_H
#define WINLAYER_WINUSER_CURSORS_H

#include <windef.h>

#endif
