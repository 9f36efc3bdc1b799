// The open and save dialogs. The agent types the name; the dialog adds the
// default extension, checks it as the flags ask (asking the person before an
// existing file is replaced) and hands back the path, name and offsets.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "comdlg.h"
#include "file_dialog_view.h"

namespace winlayer::comdlg {
namespace {

bool fileExists(const std::string &path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

size_t nameOffset(const std::string &path) {
  const size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? 0 : separator + 1;
}

// Where the extension starts (after its dot), or npos when the name has none.
size_t extensionOffset(const std::string &path) {
  const size_t dot = path.rfind('.');
  return dot == std::string::npos || dot < nameOffset(path) ? std::string::npos : dot + 1;
}

std::string withDefaultExtension(const std::string &path, LPCSTR defaultExtension) {
  if (path.empty() || defaultExtension == nullptr || *defaultExtension == '\0') return path;
  if (extensionOffset(path) != std::string::npos || nameOffset(path) == path.size()) return path;
  return path + "." + defaultExtension;
}

// The filter pairs as a person sees them: "Text (*.txt)|*.txt|...".
std::string describeFilter(LPCSTR filter, int *pairs) {
  std::string shown;
  int strings = 0;
  for (const char *entry = filter; entry != nullptr && *entry != '\0'; entry += std::strlen(entry) + 1) {
    shown += entry;
    shown += '|';
    ++strings;
  }
  *pairs = strings / 2;
  return shown;
}

// Hands the chosen path back; false when the caller's buffer is too small.
bool deliver(LPOPENFILENAMEA request, const std::string &path, int filterIndex, int filterPairs) {
  if (path.size() + 1 > request->nMaxFile) {
    // The size the buffer needs, in its first two bytes.
    if (request->nMaxFile >= 2) {
      const WORD needed = static_cast<WORD>(std::min<size_t>(path.size() + 1, 0xFFFF));
      std::memcpy(request->lpstrFile, &needed, sizeof needed);
    }
    setExtendedError(FNERR_BUFFERTOOSMALL);
    return false;
  }
  std::memcpy(request->lpstrFile, path.c_str(), path.size() + 1);
  const size_t name = nameOffset(path);
  const size_t extension = extensionOffset(path);
  request->nFileOffset = static_cast<WORD>(name);
  request->nFileExtension = static_cast<WORD>(extension == std::string::npos ? path.size() : extension);
  if (request->lpstrFileTitle != nullptr && request->nMaxFileTitle > 0) {
    const size_t copied = std::min<size_t>(path.size() - name, request->nMaxFileTitle - 1);
    std::memcpy(request->lpstrFileTitle, path.c_str() + name, copied);
    request->lpstrFileTitle[copied] = '\0';
  }
  if (filterIndex > 0 && filterIndex <= filterPairs) request->nFilterIndex = static_cast<DWORD>(filterIndex);
  return true;
}

BOOL runFileDialog(LPOPENFILENAMEA request, bool save) {
  setExtendedError(0);
  if (request == nullptr) return fail(CDERR_INITIALIZATION);
  if (request->lStructSize == 0) return fail(CDERR_STRUCTSIZE);
  if (request->lpstrFile == nullptr || request->nMaxFile == 0) return fail(CDERR_INITIALIZATION);
  const char *kind = save ? "SaveFile" : "OpenFile";
  const std::string caption = request->lpstrTitle != nullptr ? request->lpstrTitle : save ? "Save As" : "Open";
  int filterPairs = 0;
  const std::string initial(request->lpstrFile, strnlen(request->lpstrFile, request->nMaxFile));
  const std::string shown = describeFilter(request->lpstrFilter, &filterPairs) + " " + initial;
  FileDialogView screen(*request, caption, save);
  for (;;) {
    const agent::CommonDialogAnswer answer = agent::nextCommonDialogAnswer();
    if (!answer.ok) {
      recordDialog(kind, caption, shown, "Cancel");
      return FALSE;
    }
    const std::string path = withDefaultExtension(answer.path, request->lpstrDefExt);
    if (answer.filterIndex > 0) screen.chooseType(answer.filterIndex);
    screen.typeName(path);
    recordDialog(kind, caption, shown, path);
    if (path.empty()) continue;  // nothing typed: the dialog stays open
    if (!save && (request->Flags & OFN_FILEMUSTEXIST) && !fileExists(path)) {
      MessageBoxA(request->hwndOwner, (path + "\nFile not found.\nCheck the file name and try again.").c_str(),
                  caption.c_str(), MB_OK | MB_ICONWARNING);
      continue;
    }
    if (save && (request->Flags & OFN_OVERWRITEPROMPT) && fileExists(path) &&
        MessageBoxA(request->hwndOwner, (path + " already exists.\nDo you want to replace it?").c_str(),
                    caption.c_str(), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
      continue;
    return deliver(request, path, answer.filterIndex, filterPairs) ? TRUE : FALSE;
  }
}

}  // namespace
}  // namespace winlayer::comdlg

BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA request) { return winlayer::comdlg::runFileDialog(request, false); }

BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA request) { return winlayer::comdlg::runFileDialog(request, true); }
