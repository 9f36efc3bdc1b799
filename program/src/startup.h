// The program's start-up path: the library variables, the site record and
// the project named on the command line.
#ifndef VORLIX_STARTUP_H
#define VORLIX_STARTUP_H

#include <windows.h>

#include "site_form.h"

namespace vorlix {

// The one site record of the run, allocated at start-up.
SiteForm *siteForm();

struct StartupResult {
  bool configured;   // false when neither Config.src nor Config.bak was usable
  int projectBytes;  // what the command-line load read; 0 when none was named
};

// Start-up up to the main window: library variables, the record, the
// start-up box when asked for, a new form, the configuration, the options and
// the command-line project. A corrupted configuration stops it: the caller
// then ends the program.
StartupResult startProgram(HINSTANCE instance, HINSTANCE previous, const char *commandLine, int show,
                           bool withStartupBox = false);
// Frees the record at the end of the run.
void endProgram();

}  // namespace vorlix

#endif
