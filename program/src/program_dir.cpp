/*
 * Decides, on each call, which folder holds the program's files. An explicit VORLIX_HOME wins.
 * Otherwise the executable's own folder is used when it is writable and holds servers.cfg.
 * Otherwise a per-user folder under the XDG data home is used, and the first such call in a
 * process fills it from the installed shipped files.
 */
#include "program_dir.h"

#include <sys/stat.h>
#include <unistd.h>
#include <vrx32.h>
#include <windows.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

// A folder holds the program's files when the outside-world settings are there.
constexpr const char *kMarkerFile = "servers.cfg";

std::string withoutTrailingSlashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string executableDirectory() {
  char module[PATH_MAX];
  const DWORD length = GetModuleFileNameA(nullptr, module, sizeof module);
  // A failed call or a truncated path falls back to the current directory.
  if (length == 0 || length >= sizeof module) return ".";
  const std::string path(module, length);
  const size_t separator = path.find_last_of('/');
  return separator == std::string::npos ? std::string(".") : path.substr(0, separator);
}

bool holdsProgramFiles(const std::string &folder) {
  return access(folder.c_str(), W_OK) == 0 && access((folder + "/" + kMarkerFile).c_str(), F_OK) == 0;
}

std::string userDataHome() {
  // Only an absolute XDG_DATA_HOME is used; a relative one falls back to HOME/.local/share.
  if (const char *data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') return data;
  const char *home = std::getenv("HOME");
  return std::string(home != nullptr && *home != '\0' ? home : "/tmp") + "/.local/share";
}

// Copies the installed shipped files that the user's folder lacks; what the
// user already has (an edited configuration, reports) is kept.
void fillFromShippedFiles(const std::string &folder, const std::string &shipped) {
  std::error_code error;
  fs::create_directories(folder, error);
  for (const fs::directory_entry &entry : fs::directory_iterator(shipped, error)) {
    const fs::path target = fs::path(folder) / entry.path().filename();
    // An existing file is never overwritten, so the user's edits survive later starts.
    if (!entry.is_regular_file(error) || fs::exists(target, error)) continue;
    fs::copy_file(entry.path(), target, error);
    // Installed files are read-only; the user's copies must not be.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
  }
}

std::string userProgramDirectory(const std::string &executableFolder) {
  const std::string folder = userDataHome() + "/vorlix";
  // call_once copies at most once per process, even if several threads ask at the same time.
  static std::once_flag filled;
  // The shipped folder is looked up relative to the executable, as ../share/vorlix/shipped.
  std::call_once(filled, [&] { fillFromShippedFiles(folder, executableFolder + "/../share/vorlix/shipped"); });
  return folder;
}

}  // namespace

std::string programDirectory() {
  if (const char *home = std::getenv("VORLIX_HOME"); home != nullptr && *home != '\0')
    return withoutTrailingSlashes(home);
  const std::string executableFolder = executableDirectory();
  if (holdsProgramFiles(executableFolder)) return executableFolder;
  return userProgramDirectory(executableFolder);
}

std::string programFile(const char *name) { return programDirectory() + "/" + name; }

bool saveWholeFile(const std::string &path, const std::string &bytes) {
  // The error is cleared first so that only a failure inside VRXBsave is reported.
  SetLastError(ERROR_SUCCESS);
  VRXBsave(path.c_str(), bytes.data(), static_cast<int>(bytes.size()));
  return GetLastError() == ERROR_SUCCESS;
}

}  // namespace vorlix
