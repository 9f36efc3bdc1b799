// Loading and saving the project through the file dialogs, as the main
// window's buttons and menu do it.
#ifndef VORLIX_PROJECT_COMMANDS_H
#define VORLIX_PROJECT_COMMANDS_H

#include <windows.h>

#include "site_form.h"

namespace vorlix {

constexpr const char *kProjectFilter = "Vorlix Files (*.vlx) |*.vlx| All (*.*) |*.*|";

// Asks before replacing the working area, then loads the chosen file; only a
// whole record is announced and names the current project.
void loadProjectCommand(HWND owner, SiteForm &form);
// Writes the record where the user chooses (the current project name is
// proposed) and names the current project after it.
void saveProjectCommand(HWND owner, const SiteForm &form);

}  // namespace vorlix

#endif
