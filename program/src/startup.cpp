/*
 * Prepares one run: sets the library's instance and display globals, points its snapshot path at
 * the program directory, allocates the site record, then reads configuration, options and the
 * command-line project in that order.
 */
#include "startup.h"

#include <vrx32.h>

#include <cstring>
#include <memory>

#include "configuration.h"
#include "main_window.h"
#include "options.h"
#include "program_dir.h"
#include "project_file.h"

namespace vorlix {

namespace {
std::unique_ptr<SiteForm> form;
}

SiteForm *siteForm() { return form.get(); }

StartupResult startProgram(HINSTANCE instance, HINSTANCE previous, const char *commandLine, int show,
                           bool withStartupBox) {
  nProcessCount = 0;
  // A sending thread of an earlier session may still be leaving, and the
  // library's entry reads both instances as it does.
  __atomic_store_n(&VRXGInstance, instance, __ATOMIC_RELEASE);
  __atomic_store_n(&VRXCurrentInstance, instance, __ATOMIC_RELEASE);
  VRXPrevInstance = static_cast<int>(reinterpret_cast<intptr_t>(previous));
  VRXCommandShow = show;
  VRXhWnd = nullptr;
  const std::string snapshot = programFile(kSnapshotName);
  // The snapshot path is cut to fit TEMPORARYFILE and is always terminated.
  std::strncpy(TEMPORARYFILE, snapshot.c_str(), sizeof TEMPORARYFILE - 1);
  TEMPORARYFILE[sizeof TEMPORARYFILE - 1] = '\0';

  form = std::make_unique<SiteForm>();
  if (withStartupBox) showStartupBox();
  // The form is reset before the configuration is read, so a run stopped by a corrupted
  // configuration still holds a valid new form.
  resetToNewForm(*form);
  resetProjectName();

  StartupResult result{};
  result.configured = readConfiguration(nullptr);
  // Returns with projectBytes 0 from the value-initialized result, leaving options and project
  // unloaded.
  if (!result.configured) return result;
  loadOptions();
  result.projectBytes = loadCommandLineProject(*form, commandLine, nullptr);
  return result;
}

void endProgram() { form.reset(); }

}  // namespace vorlix
