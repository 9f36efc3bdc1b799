// The program directory: where every file of the program lives.
#ifndef VORLIX_PROGRAM_DIR_H
#define VORLIX_PROGRAM_DIR_H

#include <string>

namespace vorlix {

// The folder named by VORLIX_HOME when it is set, else the directory of the
// program's executable.
std::string programDirectory();
// The program directory, a separator and the name.
std::string programFile(const char *name);

}  // namespace vorlix

#endif
