// The project file (*.vlx) and the snapshot file: both are the raw image of
// the site record, moved whole through the library's block file I/O.
#ifndef VORLIX_PROJECT_FILE_H
#define VORLIX_PROJECT_FILE_H

#include <windows.h>

#include "site_form.h"

namespace vorlix {

constexpr int kProjectNameSize = 128;
constexpr const char *kSnapshotName = "vorlix.tmp";

// The name of the last loaded or saved project file, "noname.vlx" at first.
const char *currentProjectName();
void resetProjectName();
// Takes the file name part of `path` (after the last separator) as the name.
void setProjectNameFromPath(const char *path);

// The count that VRXBload returned: 20260 for a whole project, fewer for a
// short file (whose bytes have overwritten the start of the record), -1 when
// the file cannot be opened.
int loadForm(SiteForm &form, const char *path);
void saveForm(const SiteForm &form, const char *path);
// The snapshot lives in the program directory, at the path TEMPORARYFILE names.
void takeSnapshot(const SiteForm &form);
void restoreSnapshot(SiteForm &form);

// True when the whole command line ends in "vlx" or "VLX" (not mixed case).
bool isProjectCommandLine(const char *commandLine);
// Loads the project named by the command line at start-up and tells the user
// how it went; does nothing for another command line. Returns the count read,
// or 0 when the command line names no project.
int loadCommandLineProject(SiteForm &form, const char *commandLine, HWND owner);

}  // namespace vorlix

#endif
