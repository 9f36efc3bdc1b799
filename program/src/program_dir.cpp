#include "program_dir.h"

#include <windows.h>

#include <climits>
#include <cstdlib>

namespace vorlix {

std::string programDirectory() {
  if (const char *home = std::getenv("VORLIX_HOME"); home != nullptr && *home != '\0') {
    std::string folder = home;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
  }
  char module[PATH_MAX];
  GetModuleFileNameA(nullptr, module, sizeof module);
  std::string path = module;
  const size_t separator = path.find_last_of('/');
  return separator == std::string::npos ? std::string(".") : path.substr(0, separator);
}

std::string programFile(const char *name) { return programDirectory() + "/" + name; }

}  // namespace vorlix
