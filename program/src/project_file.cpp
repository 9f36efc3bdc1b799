/*
 * Reads and writes the fixed-size site form record as a project file or a snapshot, and keeps the
 * current project's bare file name in a fixed buffer. It also handles a project file given on the
 * command line.
 */
#include "project_file.h"

#include <vrx32.h>

#include <cstring>
#include <string>

#include "program_dir.h"

namespace vorlix {

namespace {
// Holds only the last path component, always NUL-terminated within kProjectNameSize bytes.
char projectName[kProjectNameSize] = "noname.vlx";
constexpr const char *kLoadedText = "File loaded successfully !";
}  // namespace

const char *currentProjectName() { return projectName; }

void resetProjectName() { std::strcpy(projectName, "noname.vlx"); }

void setProjectNameFromPath(const char *path) {
  // Only '/' is treated as a separator, so "dir/site.vlx" gives "site.vlx".
  const char *name = std::strrchr(path, '/');
  name = name != nullptr ? name + 1 : path;
  // A longer name is cut to kProjectNameSize - 1 characters.
  std::strncpy(projectName, name, kProjectNameSize - 1);
  projectName[kProjectNameSize - 1] = '\0';
}

// Returns the byte count read, which callers compare with kSiteFormSize to tell a whole record
// from a partial one.
int loadForm(SiteForm &form, const char *path) { return VRXBload(path, form.bytes, kSiteFormSize); }

void saveForm(const SiteForm &form, const char *path) { VRXBsave(path, form.bytes, kSiteFormSize); }

// TEMPORARYFILE keeps a cut copy of a long path: the snapshot uses the whole one.
void takeSnapshot(const SiteForm &form) { VRXBsave(programFile(kSnapshotName).c_str(), form.bytes, kSiteFormSize); }

// A missing snapshot leaves the form as the library's load leaves it.
void restoreSnapshot(SiteForm &form) { VRXBload(programFile(kSnapshotName).c_str(), form.bytes, kSiteFormSize); }

bool isProjectCommandLine(const char *commandLine) {
  const size_t length = commandLine != nullptr ? std::strlen(commandLine) : 0;
  // The check covers the whole command line, so "a.vlx" and "A.VLX" pass but "a.Vlx" or a line
  // ending in a quote does not.
  if (length < 3) return false;
  const char *extension = commandLine + length - 3;
  return std::strcmp(extension, "vlx") == 0 || std::strcmp(extension, "VLX") == 0;
}

int loadCommandLineProject(SiteForm &form, const char *commandLine, HWND owner) {
  // 0 means no project was given, without any message.
  if (!isProjectCommandLine(commandLine)) return 0;
  const int count = loadForm(form, commandLine);
  // Zero or a negative count is reported as an error, but a partial read is still announced as
  // loaded.
  if (count < 1) {
    MessageBoxA(owner, "Error While loading file", "Info", MB_ICONINFORMATION);
    return count;
  }
  const std::string text = std::string(commandLine) + "\r\n" + kLoadedText;
  MessageBoxA(owner, text.c_str(), "Info", MB_ICONINFORMATION);
  setProjectNameFromPath(commandLine);
  return count;
}

}  // namespace vorlix
