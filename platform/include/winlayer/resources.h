/* Compiled resources. tools/rc turns a resource script into a C++ file that
   holds each resource's bytes (in the usual binary forms: dialog and menu
   templates, bitmaps without their file header, icon and cursor images with
   their group directories) and registers them when the binary loads.

   Use from CMake: vrx_add_resources(TARGET script.rc [HEADERS dir...]) with
   TARGET an executable or a shared library. The resources then belong to that
   binary's module: the executable's instance (GetModuleHandleA(NULL)) or the
   instance that WinLayerRegisterModule gave the shared library, and
   FindResourceA / LoadResource / LockResource / SizeofResource, LoadIconA,
   LoadCursorA, LoadBitmapA, LoadImageA and the dialog functions find them
   there. */
#ifndef WINLAYER_RESOURCES_H
#define WINLAYER_RESOURCES_H

#include <windows.h>

typedef struct WinLayerResource {
  const char *typeName; /* NULL when the type is numeric */
  WORD typeId;
  const char *name; /* upper case; NULL when the name is numeric */
  WORD id;
  const void *data;
  DWORD size;
} WinLayerResource;

/* Adds compiled resources to the module of the binary that holds `resources`
   (found from the array's address). The array must stay for the process's life. */
WINLAYER_EXTERN_C WINLAYER_EXPORT void WinLayerAddResources(const WinLayerResource *resources, size_t count);

#endif
