/* The Windows interfaces that the system calls, implemented by libwinlayer. */
#ifndef WINLAYER_WINDOWS_H
#define WINLAYER_WINDOWS_H

#include <windef.h>
#include <winerror.h>
#include <winbase.h>
#include <wingdi.h>
#include <winuser.h>

#endif
