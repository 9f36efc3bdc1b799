// What a person sees of the open and save dialogs while the agent answers:
// the classic dialog with the folder, the folder's subfolders and the files
// of the chosen type, the name box and the type list, shown from the question
// to the answer and neither recorded nor announced, like ShownDialog.
#ifndef WINLAYER_COMDLG32_FILE_DIALOG_VIEW_H
#define WINLAYER_COMDLG32_FILE_DIALOG_VIEW_H

#include <commdlg.h>

#include <string>

namespace winlayer::comdlg {

class FileDialogView {
 public:
  FileDialogView(const OPENFILENAMEA &request, const std::string &caption, bool save);
  ~FileDialogView();
  FileDialogView(const FileDialogView &) = delete;
  FileDialogView &operator=(const FileDialogView &) = delete;
  // Shows the name the person typed.
  void typeName(const std::string &name);
  // Selects a type (1-based) and lists the files of that type.
  void chooseType(int index);

 private:
  void listFolder();
  HWND window_ = nullptr;
  std::string folder_;
  LPCSTR filter_ = nullptr;
};

}  // namespace winlayer::comdlg

#endif
