// The program directory: where every file of the program lives.
#ifndef VORLIX_PROGRAM_DIR_H
#define VORLIX_PROGRAM_DIR_H

#include <string>

namespace vorlix {

// The folder named by VORLIX_HOME when it is set; else the directory of the
// program's executable when it can be written and holds the program's files
// (a build tree or a copy made by hand); else, for an installed program, a
// folder of the user's own under the XDG data home, which the first start
// fills from the installed shipped files. The installed files are never
// written.
std::string programDirectory();
// The program directory, a separator and the name.
std::string programFile(const char *name);
// Replaces the file at `path` with `bytes` as the library's saves do, so that
// a failed write leaves the old file whole; false when it could not be saved.
bool saveWholeFile(const std::string &path, const std::string &bytes);

}  // namespace vorlix

#endif
