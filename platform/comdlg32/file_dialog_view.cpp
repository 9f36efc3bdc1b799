// The classic open and save dialog, drawn with the layer's own controls. The
// list shows the folder's subfolders in brackets, then the files that match
// the patterns of the chosen type ("*.htm;*.html"), each group sorted.
#include "file_dialog_view.h"

#include <fnmatch.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "template_writer.h"
#include "../user32/dialog.h"

namespace winlayer::comdlg {
namespace {

// The same ids are used by the template and by every SendDlgItemMessageA below.
constexpr WORD kFolderId = 1137, kListId = 1120, kNameId = 1152, kTypeId = 1136;
constexpr size_t kMostEntries = 2000;  // a huge folder is shown in part

std::vector<WORD> buildTemplate(const std::string &caption, bool save) {
  TemplateWriter out;
  out.dialog(DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 9, 280, 150, caption);
  // Labels use 0xFFFF as their id since nothing addresses them; the open and save forms differ
  // only in wording.
  out.item(SS_LEFT, 7, 8, 40, 8, 0xFFFF, kStaticClass, save ? "Save &in:" : "Look &in:");
  out.item(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 50, 6, 160, 80, kFolderId, kComboBoxClass, "");
  out.item(LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 24, 266, 78, kListId, kListBoxClass, "");
  out.item(SS_LEFT, 7, 112, 50, 8, 0xFFFF, kStaticClass, "File &name:");
  out.item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 60, 110, 150, 12, kNameId, kEditClass, "");
  out.item(SS_LEFT, 7, 130, 50, 8, 0xFFFF, kStaticClass, save ? "Save as &type:" : "Files of &type:");
  out.item(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 60, 128, 150, 80, kTypeId, kComboBoxClass, "");
  out.item(BS_DEFPUSHBUTTON | WS_TABSTOP, 223, 110, 50, 14, IDOK, kButtonClass, save ? "&Save" : "&Open");
  out.item(BS_PUSHBUTTON | WS_TABSTOP, 223, 128, 50, 14, IDCANCEL, kButtonClass, "Cancel");
  return out.words;
}

// The filter's pairs: descriptions and patterns, in order.
std::vector<std::pair<std::string, std::string>> filterPairs(LPCSTR filter) {
  std::vector<std::pair<std::string, std::string>> pairs;
  // Walks zero-terminated strings ended by an empty one: "Text\0*.txt\0All\0*.*\0\0" gives two
  // pairs. A description with no pattern after it ends the walk, and a null filter gives none.
  for (const char *entry = filter; entry != nullptr && *entry != '\0';) {
    const char *patterns = entry + std::strlen(entry) + 1;
    if (*patterns == '\0') break;
    pairs.emplace_back(entry, patterns);
    entry = patterns + std::strlen(patterns) + 1;
  }
  return pairs;
}

bool matchesAny(const std::string &name, const std::string &patterns) {
  size_t start = 0;
  // Splits on ';' and skips empty pieces; `<=` lets the last piece through, then start passes the
  // end. "*.htm;*.html" matches "Index.HTML" because FNM_CASEFOLD ignores case.
  while (start <= patterns.size()) {
    const size_t end = std::min(patterns.find(';', start), patterns.size());
    const std::string pattern = patterns.substr(start, end - start);
    if (!pattern.empty() && fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
    start = end + 1;
  }
  return false;
}

// The folder the dialog opens in: the one asked for, the initial name's, or the current one.
std::string startFolder(const OPENFILENAMEA &request, std::string *name) {
  // Reads no further than nMaxFile in case the buffer is not terminated.
  const std::string initial =
      request.lpstrFile != nullptr ? std::string(request.lpstrFile, strnlen(request.lpstrFile, request.nMaxFile)) : "";
  // Only '/' separates folders here, so "/home/a.txt" gives the name "a.txt" and the folder
  // "/home".
  const size_t slash = initial.find_last_of('/');
  *name = slash == std::string::npos ? initial : initial.substr(slash + 1);
  if (request.lpstrInitialDir != nullptr && *request.lpstrInitialDir != '\0') return request.lpstrInitialDir;
  // A name directly under the root, such as "/a.txt", keeps "/" rather than an empty folder.
  if (slash != std::string::npos) return initial.substr(0, slash == 0 ? 1 : slash);
  std::error_code error;
  const std::string current = std::filesystem::current_path(error).string();
  // "." is used when the current directory cannot be read.
  return error ? std::string(".") : current;
}

}  // namespace

FileDialogView::FileDialogView(const OPENFILENAMEA &request, const std::string &caption, bool save)
    : filter_(request.lpstrFilter) {
  std::string name;
  folder_ = startFolder(request, &name);
  const std::vector<WORD> words = buildTemplate(caption, save);
  // An owner handle that is no longer a window is dropped rather than passed on.
  HWND owner = request.hwndOwner != nullptr && IsWindow(request.hwndOwner) ? request.hwndOwner : nullptr;
  window_ = user32::createDialog(nullptr, words.data(), owner, nullptr, 0, false, true);
  // Without a window the view stays empty, and every later call returns at its IsWindow check.
  if (window_ == nullptr) return;
  SendDlgItemMessageA(window_, kFolderId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folder_.c_str()));
  SendDlgItemMessageA(window_, kFolderId, CB_SETCURSEL, 0, 0);
  for (const auto &pair : filterPairs(filter_))
    SendDlgItemMessageA(window_, kTypeId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pair.first.c_str()));
  SetDlgItemTextA(window_, kNameId, name.c_str());
  // nFilterIndex is 1-based and 0 counts as 1; choosing the type also fills the list.
  chooseType(static_cast<int>(std::max<DWORD>(request.nFilterIndex, 1)));
  ShowWindow(window_, SW_SHOWNA);  // the caller keeps its focus
  UpdateWindow(window_);
}

FileDialogView::~FileDialogView() {
  // The window may already be gone, for example destroyed along with its owner.
  if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
}

void FileDialogView::typeName(const std::string &name) {
  if (window_ == nullptr || !IsWindow(window_)) return;
  SetDlgItemTextA(window_, kNameId, name.c_str());
  UpdateWindow(window_);
}

void FileDialogView::chooseType(int index) {
  if (window_ == nullptr || !IsWindow(window_)) return;
  // The 1-based index becomes the combo box's 0-based one.
  SendDlgItemMessageA(window_, kTypeId, CB_SETCURSEL, static_cast<WPARAM>(index - 1), 0);
  listFolder();
  UpdateWindow(window_);
}

void FileDialogView::listFolder() {
  const auto pairs = filterPairs(filter_);
  const LRESULT chosen = SendDlgItemMessageA(window_, kTypeId, CB_GETCURSEL, 0, 0);
  // With no type selected, or a selection past the filter's pairs, every file is shown.
  const std::string patterns = chosen >= 0 && static_cast<size_t>(chosen) < pairs.size()
                                   ? pairs[static_cast<size_t>(chosen)].second
                                   : std::string("*");
  std::vector<std::string> folders, files;
  std::error_code error;
  // Any error ends the walk quietly and leaves what was read so far.
  for (std::filesystem::directory_iterator entry(folder_, error), end; !error && entry != end; entry.increment(error)) {
    // Once kMostEntries subfolders and files together are gathered, the rest of the folder is left
    // out.
    if (folders.size() + files.size() >= kMostEntries) break;
    const std::string name = entry->path().filename().string();
    // Names starting with a dot are left out.
    if (name.empty() || name[0] == '.') continue;
    std::error_code kind;
    // If the kind cannot be read, the entry is treated as a file and tested against the patterns.
    if (entry->is_directory(kind))
      folders.push_back("[" + name + "]");
    else if (matchesAny(name, patterns))
      files.push_back(name);
  }
  // Case-insensitive, so "b.txt" sorts before "C.txt".
  auto byName = [](const std::string &a, const std::string &b) { return strcasecmp(a.c_str(), b.c_str()) < 0; };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  // Folders are added before files, each group in its sorted order.
  SendDlgItemMessageA(window_, kListId, LB_RESETCONTENT, 0, 0);
  for (const auto *group : {&folders, &files})
    for (const std::string &name : *group)
      SendDlgItemMessageA(window_, kListId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

}  // namespace winlayer::comdlg
