// The print dialog. The agent names the file the chosen printer writes; with
// PD_RETURNDC the caller gets a printer DC whose documents become PDF pages there.
#include <winlayer/surface.h>

#include "comdlg.h"
#include "shown_dialog.h"

using namespace winlayer::comdlg;

BOOL WINAPI PrintDlgA(LPPRINTDLGA request) {
  // Cleared first so that a cancel, or a success after an earlier failure, leaves
  // CommDlgExtendedError at 0.
  setExtendedError(0);
  if (request == nullptr) return fail(CDERR_INITIALIZATION);
  if (request->lStructSize == 0) return fail(CDERR_STRUCTSIZE);
  // The same text goes on screen and into the transcript; nMinPage 1, nMaxPage 1000 and nCopies 1
  // without PD_PAGENUMS give "pages 1-1000, copies 1".
  std::string shown = "pages " + std::to_string(request->nMinPage) + "-" + std::to_string(request->nMaxPage);
  if (request->Flags & PD_PAGENUMS)
    shown += " from " + std::to_string(request->nFromPage) + " to " + std::to_string(request->nToPage);
  shown += ", copies " + std::to_string(request->nCopies);
  // Its destructor closes the dialog, so it is on screen only until this function returns, by any
  // path.
  ShownDialog screen(request->hwndOwner, "Print", {{"Print to:", ""}, {"Pages:", shown}});
  const winlayer::agent::CommonDialogAnswer answer = winlayer::agent::nextCommonDialogAnswer();
  if (!answer.ok) {
    recordDialog("Print", "Print", shown, "Cancel");
    return FALSE;
  }
  screen.fill(0, answer.path);
  recordDialog("Print", "Print", shown, answer.path);
  // An accepted answer without a file names no printer, so it fails instead of succeeding.
  if (answer.path.empty()) return fail(PDERR_NODEFAULTPRN);
  // PD_RETURNIC is treated like PD_RETURNDC, so either flag gets a full printer DC; without them
  // hDC is left as the caller set it.
  if (request->Flags & (PD_RETURNDC | PD_RETURNIC)) {
    HDC printer = winlayer::gdi::createPrinterDC(answer.path.c_str());
    if (printer == nullptr) return fail(PDERR_CREATEICFAILURE);
    request->hDC = printer;
  }
  // A positive copy count in the answer replaces the request's; a request still asking for 0
  // copies is raised to 1.
  if (answer.copies > 0) request->nCopies = static_cast<WORD>(answer.copies);
  if (request->nCopies == 0) request->nCopies = 1;
  return TRUE;
}
