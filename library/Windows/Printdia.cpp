// The print dialog: one line of text on a single page.
#include <vrx32/dialog.h>
#include <vrx32/system.h>

#include <cstring>

namespace {
// The copy is held at file scope because the DOCINFOA record points at it while the document is
// printed.
char documentName[128];
PRINTDLGA request;
DOCINFOA document;
}  // namespace

int VRXPrintDialog(const char *document_name, const char *text) {
  // strncpy writes no terminator when the name fills the buffer, so the next step adds one; a
  // 200-character name keeps its first 127 characters.
  std::strncpy(documentName, document_name, sizeof documentName - 1);
  documentName[sizeof documentName - 1] = '\0';
  request.lStructSize = sizeof request;
  request.hwndOwner = VRXhWnd;
  request.hDevMode = nullptr;
  request.hDevNames = nullptr;
  // PD_RETURNDC makes PrintDlgA return a printer device context in request.hDC, which the printing
  // steps use and DeleteDC frees.
  request.Flags = PD_RETURNDC;
  request.nFromPage = 1;
  request.nToPage = 1000;
  request.nMinPage = 1;
  request.nMaxPage = 1000;
  request.nCopies = 1;
  // Returns -1 when the dialog is cancelled or fails, and nothing is printed.
  if (!PrintDlgA(&request)) return -1;
  document.cbSize = sizeof document;
  document.lpszDocName = documentName;
  document.lpszOutput = nullptr;
  StartDocA(request.hDC, &document);
  StartPage(request.hDC);
  TextOutA(request.hDC, 0, 0, text, static_cast<int>(std::strlen(text)));
  EndPage(request.hDC);
  EndDoc(request.hDC);
  DeleteDC(request.hDC);
  return 0;
}
