/* user32: menus, menu bars and help. Included by winuser.h. */
#ifndef WINLAYER_WINUSER_MENUS_H
#define WINLAYER_WINUSER_MENUS_H

#include <windef.h>

#endif
