// What a person sees while the agent answers a common dialog: a dialog of
// the layer's own, one labelled field per line above OK and Cancel, on
// screen from the question to the answer. The common dialog records itself
// in the transcript, so this one is neither recorded nor announced; like any
// window it is saved as it closes when WINLAYER_SNAPSHOTS names a folder.
#ifndef WINLAYER_COMDLG32_SHOWN_DIALOG_H
#define WINLAYER_COMDLG32_SHOWN_DIALOG_H

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace winlayer::comdlg {

using Fields = std::vector<std::pair<std::string, std::string>>;  // label, value

class ShownDialog {
 public:
  ShownDialog(HWND owner, const std::string &caption, const Fields &fields);
  ~ShownDialog();
  ShownDialog(const ShownDialog &) = delete;
  ShownDialog &operator=(const ShownDialog &) = delete;
  // Shows what the person typed or chose in a field.
  void fill(size_t field, const std::string &value);

 private:
  HWND window_ = nullptr;
};

}  // namespace winlayer::comdlg

#endif
