/*
 * Connects the main window's load and save commands to the file dialogs and to project_file's
 * record reading, writing and naming.
 */
#include "project_commands.h"

#include <vrx32.h>

#include "project_file.h"

namespace vorlix {

void loadProjectCommand(HWND owner, SiteForm &form) {
  if (MessageBoxA(owner, "Loading will replace your working area\r\nDo you really want to lose your changes ?",
                  "Question", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  const char *path = VRXLoadFileDialog(owner, 0, kProjectFilter, nullptr);
  // A null path means the dialog was cancelled.
  if (path == nullptr) return;
  // A partial read is not announced and does not rename the project, even though the form may
  // already be partly overwritten.
  if (loadForm(form, path) != kSiteFormSize) return;
  MessageBoxA(owner, "File loaded successfully !", "Info", MB_ICONINFORMATION);
  setProjectNameFromPath(path);
}

void saveProjectCommand(HWND owner, const SiteForm &form) {
  // The current name is proposed as the default file name.
  const char *path = VRXSaveFileDialog(owner, 0, kProjectFilter, currentProjectName());
  if (path == nullptr) return;
  saveForm(form, path);
  setProjectNameFromPath(path);
}

}  // namespace vorlix
