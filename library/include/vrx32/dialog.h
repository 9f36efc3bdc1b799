/* Dialogs from templates in the resources of VRXCurrentInstance. A missing
   template is fatal. */
#ifndef VRX32_DIALOG_H
#define VRX32_DIALOG_H

#include <vrx32/base.h>
#include <commdlg.h>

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

/* The common dialogs, owned by `owner` or VRXhWnd. Their records and results
   are static: a returned path or colour lasts until the next call. Filters are
   written "Text|pattern|..."; NULL keeps the previous filter. */
VRXAPI char *VRXLoadFileDialog(HWND owner, DWORD flags, const char *filter, const char *default_ext);
/* Offers `initial_name` and asks before replacing an existing file. */
VRXAPI char *VRXSaveFileDialog(HWND owner, DWORD flags, const char *filter, const char *initial_name);
/* Red, green and blue of the chosen colour, or NULL on cancel. */
VRXAPI BYTE *VRXColorDialog(DWORD flags);
/* 0 once a font is chosen, -1 when the user cancels; a dialog that cannot
   run is fatal. */
VRXAPI int VRXFontDialog(DWORD flags);
/* Prints `text` on one page of a document named `document_name`; -1 on cancel. */
VRXAPI int VRXPrintDialog(const char *document_name, const char *text);

#endif
