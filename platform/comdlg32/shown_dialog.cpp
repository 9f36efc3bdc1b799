// The template of the shown dialog is built here in the classic binary form
// (dialog units, 8-point "MS Sans Serif"), one row per field.
#include "shown_dialog.h"

#include "template_writer.h"
#include "../user32/dialog.h"

namespace winlayer::comdlg {
namespace {

constexpr int kFieldIdBase = 100;
constexpr short kWidth = 240, kRowHeight = 18;

std::vector<WORD> buildTemplate(const std::string &caption, const Fields &fields) {
  const short rows = static_cast<short>(fields.size());
  const short height = static_cast<short>(10 + rows * kRowHeight + 20);
  TemplateWriter out;
  // A label and a field per row, and two buttons.
  out.dialog(DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 2 * fields.size() + 2, kWidth, height,
             caption);
  for (short row = 0; row < rows; ++row) {
    const short y = static_cast<short>(8 + row * kRowHeight);
    const auto &field = fields[static_cast<size_t>(row)];
    out.item(SS_LEFT, 7, static_cast<short>(y + 2), 60, 8, 0xFFFF, kStaticClass, field.first);
    out.item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 70, y, kWidth - 77, 12, static_cast<WORD>(kFieldIdBase + row),
             kEditClass, field.second);
  }
  const short buttons = static_cast<short>(height - 20);
  out.item(BS_DEFPUSHBUTTON | WS_TABSTOP, kWidth - 114, buttons, 50, 14, IDOK, kButtonClass, "OK");
  out.item(BS_PUSHBUTTON | WS_TABSTOP, kWidth - 57, buttons, 50, 14, IDCANCEL, kButtonClass, "Cancel");
  return out.words;
}

}  // namespace

ShownDialog::ShownDialog(HWND owner, const std::string &caption, const Fields &fields) {
  const std::vector<WORD> words = buildTemplate(caption, fields);
  if (owner != nullptr && !IsWindow(owner)) owner = nullptr;
  window_ = user32::createDialog(nullptr, words.data(), owner, nullptr, 0, false, true);
  if (window_ == nullptr) return;
  ShowWindow(window_, SW_SHOWNA);  // the caller keeps its focus
  UpdateWindow(window_);
}

ShownDialog::~ShownDialog() {
  if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
}

void ShownDialog::fill(size_t field, const std::string &value) {
  if (window_ == nullptr || !IsWindow(window_)) return;
  SetDlgItemTextA(window_, kFieldIdBase + static_cast<int>(field), value.c_str());
  UpdateWindow(window_);
}

}  // namespace winlayer::comdlg
