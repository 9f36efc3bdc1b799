// A dialog template built in memory in the classic binary form (16-bit words,
// texts as 16-bit characters), for the dialogs the common dialogs show.
#ifndef WINLAYER_COMDLG32_TEMPLATE_WRITER_H
#define WINLAYER_COMDLG32_TEMPLATE_WRITER_H

#include <windows.h>

#include <string>
#include <vector>

namespace winlayer::comdlg {

constexpr WORD kButtonClass = 0x80, kEditClass = 0x81, kStaticClass = 0x82, kListBoxClass = 0x83, kComboBoxClass = 0x85;

struct TemplateWriter {
  std::vector<WORD> words;

  void dword(DWORD value) {
    words.push_back(LOWORD(value));
    words.push_back(HIWORD(value));
  }
  void text(const std::string &value) {
    for (unsigned char c : value) words.push_back(c);
    words.push_back(0);
  }
  // The header of a dialog in 8-point "MS Sans Serif" with `items` controls.
  void dialog(DWORD style, size_t items, short width, short height, const std::string &caption) {
    dword(style | DS_SETFONT);
    dword(0);
    words.push_back(static_cast<WORD>(items));
    for (short value : {short{0}, short{0}, width, height}) words.push_back(static_cast<WORD>(value));
    words.push_back(0);  // no menu
    words.push_back(0);  // the dialog class
    text(caption);
    words.push_back(8);
    text("MS Sans Serif");
  }
  void item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD windowClass, const std::string &title) {
    if (words.size() % 2) words.push_back(0);  // items start on 4-byte boundaries
    dword(style | WS_CHILD | WS_VISIBLE);
    dword(0);
    for (short value : {x, y, cx, cy}) words.push_back(static_cast<WORD>(value));
    words.push_back(id);
    words.push_back(0xFFFF);
    words.push_back(windowClass);
    text(title);
    words.push_back(0);  // no creation data
  }
};

}  // namespace winlayer::comdlg

#endif
