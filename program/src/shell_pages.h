// Opening pages, mail and the maker's web site with the desktop's opener.
#ifndef VORLIX_SHELL_PAGES_H
#define VORLIX_SHELL_PAGES_H

#include <windows.h>

#include <string>

namespace vorlix {

// Opens a file of the program directory, maximized. When no program is
// associated with its type the user is told that the browser needs
// installing again; other failures are not reported.
void openResultPage(HWND owner, const char *name);
// Opens a mail to the maker's support address; failures are not reported.
void mailTheMaker(HWND owner, const std::string &supportAddress);
// Opens the maker's web site (the configuration's SITEWEB value); failures
// are not reported.
void visitMakerSite(HWND owner);

}  // namespace vorlix

#endif
