// The newer-version check of the main window ("Download the lastest
// version"). The download with its progress dialog and the save dialog are
// handed in by the window that asks.
#ifndef VORLIX_VERSION_CHECK_H
#define VORLIX_VERSION_CHECK_H

#include <windows.h>

#include <functional>
#include <string>

namespace vorlix {

using Download = std::function<void *(const char *url)>;
using ChooseSavePath = std::function<std::string(const char *proposedName)>;

// Offers the save dialog for a downloaded program (proposing the URL's last
// segment), writes it where the user chose, tells the user and frees it.
void keepDownloadedProgram(HWND owner, void *program, const std::string &url, const ChooseSavePath &chooseSavePath);

// Fetches the configuration from the maker site of the last session, reads
// it, and offers the newer program when it announces one.
void checkForNewerVersion(HWND owner, const Download &download, const ChooseSavePath &chooseSavePath);

}  // namespace vorlix

#endif
