// The runtime's file search. The matches are collected when the search
// starts and handed out in name order, as the platform's file system lists
// them.
#include <io.h>

#include <dirent.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// One running search: the folder the pattern named, the matching names, and the index of the next
// name to hand out. The handle the caller holds is this record's address.
struct Search {
  std::string folder;
  std::vector<std::string> names;
  size_t next = 0;
};

// Fills an entry from stat of folder/name; if stat fails, the zeroed info makes it a read-only
// file of size 0. Names starting with a dot, other than . and .., are marked hidden.
void describe(const Search &search, const std::string &name, _finddata_t *found) {
  struct stat info {};
  stat((search.folder + "/" + name).c_str(), &info);
  found->attrib = S_ISDIR(info.st_mode) ? _A_SUBDIR : (info.st_mode & S_IWUSR) ? _A_ARCH : _A_RDONLY;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") found->attrib |= _A_HIDDEN;
  found->time_create = info.st_ctime;
  found->time_access = info.st_atime;
  found->time_write = info.st_mtime;
  found->size = S_ISDIR(info.st_mode) ? 0 : static_cast<_fsize_t>(info.st_size);
  std::snprintf(found->name, sizeof found->name, "%s", name.c_str());
}

}  // namespace

intptr_t _findfirst(const char *patternText, _finddata_t *found) {
  if (patternText == nullptr || found == nullptr) {
    errno = EINVAL;
    return -1;
  }
  const std::string pattern = patternText;
  const size_t slash = pattern.find_last_of("/\\");
  auto search = std::make_unique<Search>();
  // The folder is the text before the last / or \; with none it is the current folder, and a lone
  // leading one means the root. Example: "data\\*.TXT" searches "data" for "*.TXT".
  search->folder = slash == std::string::npos ? "." : slash == 0 ? "/" : pattern.substr(0, slash);
  const std::string mask = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  // A folder that cannot be opened counts as having no matches. Matching ignores case and takes
  // backslash as an ordinary character.
  if (DIR *folder = opendir(search->folder.c_str())) {
    while (const dirent *entry = readdir(folder))
      if (fnmatch(mask.c_str(), entry->d_name, FNM_CASEFOLD | FNM_NOESCAPE) == 0)
        search->names.push_back(entry->d_name);
    closedir(folder);
  }
  if (search->names.empty()) {
    errno = ENOENT;
    return -1;
  }
  std::sort(search->names.begin(), search->names.end(),
            [](const std::string &a, const std::string &b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
  describe(*search, search->names[search->next++], found);
  // Ownership passes to the caller, who must hand the handle to _findclose to free it.
  return reinterpret_cast<intptr_t>(search.release());
}

int _findnext(intptr_t handle, _finddata_t *found) {
  auto *search = reinterpret_cast<Search *>(handle);
  // -1 is what a failed _findfirst returns.
  if (handle == -1 || search == nullptr || found == nullptr) {
    errno = EINVAL;
    return -1;
  }
  if (search->next >= search->names.size()) {
    errno = ENOENT;
    return -1;
  }
  describe(*search, search->names[search->next++], found);
  return 0;
}

int _findclose(intptr_t handle) {
  if (handle == -1 || handle == 0) {
    errno = EINVAL;
    return -1;
  }
  delete reinterpret_cast<Search *>(handle);
  return 0;
}
