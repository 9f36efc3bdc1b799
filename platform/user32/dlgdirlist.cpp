// Filling a dialog's list box with the files of a folder: the path given may
// be a folder, a pattern or both; the folder shown goes to a static control
// and the pattern alone is written back for the next call.
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include <windows.h>

namespace {

bool isFolder(const std::string &path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

int WINAPI DlgDirListA(HWND dialog, LPSTR pathSpec, int listBox, int staticPath, UINT fileType) {
  std::string pattern = pathSpec != nullptr && *pathSpec != '\0' ? pathSpec : "*.*";
  if (isFolder(pattern)) pattern += "/*.*";
  const size_t slash = pattern.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "." : pattern.substr(0, slash == 0 ? 1 : slash);
  const std::string namePattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  char absolute[PATH_MAX];
  if (!isFolder(folder) || realpath(folder.c_str(), absolute) == nullptr) return 0;
  if (listBox != 0) {
    HWND list = GetDlgItem(dialog, listBox);
    if (list == nullptr) return 0;
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    SendMessageA(list, LB_DIR, fileType & ~DDL_POSTMSGS, reinterpret_cast<LPARAM>(pattern.c_str()));
  }
  if (staticPath != 0) SetDlgItemTextA(dialog, staticPath, absolute);
  // The pattern is never longer than what the caller passed in.
  if (pathSpec != nullptr && *pathSpec != '\0') std::memcpy(pathSpec, namePattern.c_str(), namePattern.size() + 1);
  return 1;
}
