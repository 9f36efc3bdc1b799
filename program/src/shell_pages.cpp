/*
 * Hands a program-directory file, a mailto address or the configured site address to the shell's
 * default opener, always maximized.
 */
#include "shell_pages.h"

#include <shellapi.h>

#include "configuration.h"
#include "program_dir.h"

namespace vorlix {

namespace {

INT_PTR openMaximized(HWND owner, const char *target) {
  // ShellExecuteA returns an HINSTANCE that is really a status: above 32 on success, an error code
  // otherwise.
  return reinterpret_cast<INT_PTR>(ShellExecuteA(owner, nullptr, target, nullptr, nullptr, SW_SHOWMAXIMIZED));
}

}  // namespace

void openResultPage(HWND owner, const char *name) {
  const std::string path = programFile(name);
  if (openMaximized(owner, path.c_str()) == SE_ERR_NOASSOC)
    MessageBoxA(owner,
                "There is no association for the specified file type.\r\nYour browser may not beeing correctly "
                "installed\r\nInstall it again...",
                "Error", MB_ICONWARNING);
}

void mailTheMaker(HWND owner, const std::string &supportAddress) {
  // The address is used as given after mailto:.
  openMaximized(owner, ("mailto:" + supportAddress).c_str());
}

void visitMakerSite(HWND owner) { openMaximized(owner, configuration().siteWeb); }

}  // namespace vorlix
