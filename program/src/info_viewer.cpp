#include "info_viewer.h"

#include <vrx32.h>

#include <cstring>
#include <string>
#include <vector>

#include "program_dir.h"
#include "shell_pages.h"
#include "whole_file.h"

namespace vorlix {

namespace {

constexpr size_t kMaxListedName = 127;
// The text box gets the file with this many zero bytes after it.
constexpr size_t kTextSlack = 100;

void listTextFiles(HWND dialog) {
  const std::string path = programFile("*.txt");
  // The call writes the name part back into its argument: a buffer of our own.
  std::vector<char> pattern(path.begin(), path.end());
  pattern.push_back('\0');
  DlgDirListA(dialog, pattern.data(), kInfoFileList, kInfoDirectoryBox, DDL_READWRITE);
}

void showSelectedFile(HWND dialog) {
  const LRESULT selected = SendDlgItemMessageA(dialog, kInfoFileList, LB_GETCURSEL, 0, 0);
  if (selected == LB_ERR) return;
  // A longer name cannot be one this viewer listed from its own folder; never copy past the buffer.
  const LRESULT length = SendDlgItemMessageA(dialog, kInfoFileList, LB_GETTEXTLEN, selected, 0);
  if (length == LB_ERR || static_cast<size_t>(length) > kMaxListedName) return;
  char name[kMaxListedName + 1] = {};
  SendDlgItemMessageA(dialog, kInfoFileList, LB_GETTEXT, selected, reinterpret_cast<LPARAM>(name));
  const std::string path = programFile(name);
  std::vector<char> text;
  if (VRXFilesize(path.c_str()) <= 0 || !readWholeFile(path, text) || text.empty()) {
    MessageBoxA(dialog, "Can't load this file !", "File Corrupted", MB_ICONINFORMATION);
    return;
  }
  text.resize(text.size() + kTextSlack, '\0');
  SetDlgItemTextA(dialog, kInfoTextBox, text.data());
}

INT_PTR CALLBACK viewerProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      VRXCenterWindow(dialog);
      listTextFiles(dialog);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kInfoFileList:
          if (HIWORD(wParam) == LBN_SELCHANGE) showSelectedFile(dialog);
          return TRUE;
        case kFinalReportButton: openResultPage(dialog, "report.htm"); return TRUE;
        case kFinalizationButton: openResultPage(dialog, "index.htm"); return TRUE;
        case kInfoOkButton: VRXCloseModalDialog(dialog); return TRUE;
        default: return FALSE;
      }
    case WM_CLOSE: VRXCloseModalDialog(dialog); return TRUE;
    default: return FALSE;
  }
}

}  // namespace

int openInformationViewer(HWND owner) { return VRXOpenModalDialog(owner, "INFOSDIALOG", viewerProcedure); }

}  // namespace vorlix
