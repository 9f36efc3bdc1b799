/* Dialogs from templates in the resources of VRXCurrentInstance. A missing
   template is fatal. */
#ifndef VRX32_DIALOG_H
#define VRX32_DIALOG_H

#include <vrx32/base.h>

/* Runs the dialog modally; the value it ended with (0 through
   VRXCloseModalDialog), or -1 when it could not be shown. */
VRXAPI int VRXOpenModalDialog(HWND parent, const char *template_name, DLGPROC proc);
/* Ends a modal dialog with 0; may be called from another thread. */
VRXAPI void VRXCloseModalDialog(HWND dialog);
/* Registers a class named after the template in `wc` (kept until
   VRXCloseModelessDialog) and creates the dialog without owner; NULL on failure. */
VRXAPI HWND VRXOpenModelessDialog(WNDCLASSEXA *wc, const char *template_name, DLGPROC proc);
VRXAPI void VRXCloseModelessDialog(WNDCLASSEXA *wc, HWND dialog);
/* The locked template of `module`. */
VRXAPI void *VRXFindDialogTemplate(HINSTANCE module, const char *template_name);

#endif
