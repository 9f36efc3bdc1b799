// Message boxes: a real dialog of the layer (icon, text, buttons) that the
// person behind the agent answers once it is on screen. Messages that other
// threads send meanwhile are served by its modal loop.
#include <winlayer/agent.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialog.h"

namespace winlayer::user32 {
namespace {

// Posted from WM_INITDIALOG so that the agent is asked only once the dialog is on screen.
constexpr UINT kAnswerNow = WM_USER + 0x100;
constexpr int kTextId = 0xFFFF;
constexpr int kIconId = 20;
// Layout sizes in pixels, applied directly through MoveWindow by layOut.
constexpr int kMargin = 12, kButtonWidth = 75, kButtonHeight = 23, kGap = 6, kIconSize = 32, kMaxTextWidth = 420;

struct Button {
  int id;
  const char *label;
};

// Any type outside the listed cases falls back to a single OK button. The order here is
// left-to-right order, and it is what the default-button index refers to.
std::vector<Button> buttonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
  }
}

// Types with no icon bits, or unknown ones, give no icon control and a narrower layout.
LPCSTR iconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
  }
}

// A classic template built in memory: words, strings as 16-bit characters.
class TemplateWriter {
 public:
  void word(WORD value) { words_.push_back(value); }
  void dword(DWORD value) {
    word(LOWORD(value));
    word(HIWORD(value));
  }
  void text(const std::string &value) {
    for (unsigned char c : value) word(c);
    word(0);
  }
  // Dialog items must start on a 4-byte boundary; with 16-bit words, an even count marks that
  // boundary.
  void align() {
    if (words_.size() % 2) word(0);
  }
  // Writes one item: style, extended style, four zero coordinates, id, 0xFFFF followed by a class
  // ordinal, the label, and a zero word for the creation-data size.
  void control(DWORD style, int id, WORD classOrdinal, const std::string &label) {
    align();
    dword(style | WS_CHILD | WS_VISIBLE);
    dword(0);
    for (int i = 0; i < 4; ++i) word(0);  // placed later, in pixels
    word(static_cast<WORD>(id));
    word(0xFFFF);
    word(classOrdinal);
    text(label);
    word(0);
  }
  const void *data() const { return words_.data(); }

 private:
  std::vector<WORD> words_;
};

// `answer` stays 0 unless the agent supplied one.
struct Box {
  agent::MessageBoxRequest request;
  std::vector<Button> buttons;
  int answer = 0;
};

// Measures the text at most kMaxTextWidth wide, with the dialog's own font selected, then places
// the icon, text and buttons, and centres the frame in the work area.
void layOut(HWND dialog, const Box &box) {
  HWND text = GetDlgItem(dialog, kTextId);
  HDC dc = GetDC(text);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
  RECT measured{0, 0, kMaxTextWidth, 0};
  DrawTextA(dc, box.request.text.c_str(), -1, &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(dc, old);
  ReleaseDC(text, dc);

  const bool hasIcon = GetDlgItem(dialog, kIconId) != nullptr;
  const int textLeft = kMargin + (hasIcon ? kIconSize + kMargin : 0);
  const int textHeight = std::max<int>(measured.bottom, hasIcon ? kIconSize : 0);
  // With two buttons, the width is 2 × (75 + 6) − 6 = 156, so the client area is at least 156 + 24
  // = 180 wide.
  const int buttonsWidth = static_cast<int>(box.buttons.size()) * (kButtonWidth + kGap) - kGap;
  const int width = std::max<int>(textLeft + measured.right + kMargin, buttonsWidth + 2 * kMargin);
  // For example, text 40 pixels high gives 12 + 40 + 12 + 23 + 12 = 99.
  const int height = kMargin + textHeight + kMargin + kButtonHeight + kMargin;
  if (hasIcon) MoveWindow(GetDlgItem(dialog, kIconId), kMargin, kMargin, kIconSize, kIconSize, FALSE);
  MoveWindow(text, textLeft, kMargin + (textHeight - measured.bottom) / 2, measured.right, measured.bottom, FALSE);
  int x = (width - buttonsWidth) / 2;
  for (const Button &button : box.buttons) {
    MoveWindow(GetDlgItem(dialog, button.id), x, height - kMargin - kButtonHeight, kButtonWidth, kButtonHeight, FALSE);
    x += kButtonWidth + kGap;
  }
  RECT frame = nonClientInsets(static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_STYLE)),
                               static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_EXSTYLE)));
  const int outerWidth = width + frame.left + frame.right, outerHeight = height + frame.top + frame.bottom;
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  MoveWindow(dialog, work.left + (work.right - work.left - outerWidth) / 2,
             work.top + (work.bottom - work.top - outerHeight) / 2, outerWidth, outerHeight, FALSE);
}

INT_PTR CALLBACK BoxProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // The box pointer is stored in DWLP_USER at WM_INITDIALOG and read back from there for every
  // later message.
  auto *box = reinterpret_cast<Box *>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      box = reinterpret_cast<Box *>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      if (LPCSTR icon = iconOf(box->request.type))
        SendDlgItemMessageA(dialog, kIconId, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, icon)), 0);
      layOut(dialog, *box);
      // For example, MB_DEFBUTTON2 gives index 1. An index past the last button falls back to the
      // first.
      const size_t defaultIndex = (box->request.type & MB_DEFMASK) >> 8;
      const Button &focus = box->buttons[defaultIndex < box->buttons.size() ? defaultIndex : 0];
      SetFocus(GetDlgItem(dialog, focus.id));
      PostMessageA(dialog, kAnswerNow, 0, 0);
      // FALSE because focus was already set on the default button.
      return FALSE;
    }
    case kAnswerNow: {
      // The box is on screen: the person answers.
      box->answer = agent::answerMessageBox(box->request);
      // A zero answer leaves the box to the person at the display, who ends it through WM_COMMAND.
      if (box->answer == 0) return TRUE;  // the person at the display answers
      HWND button = GetDlgItem(dialog, box->answer);
      if (button != nullptr) agent::click(button);
      // The click may already have ended the dialog, so EndDialog runs only if it still exists.
      if (IsWindow(dialog)) EndDialog(dialog, box->answer);
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const bool known =
          std::any_of(box->buttons.begin(), box->buttons.end(), [id](const Button &b) { return b.id == id; });
      // Only this box's buttons end it. In an OK-only box, IDCANCEL from Escape or the close box
      // ends it as that single button.
      if (known)
        EndDialog(dialog, id);
      else if (id == IDCANCEL && box->buttons.size() == 1)
        EndDialog(dialog, box->buttons[0].id);
      return TRUE;
    }
    default: return FALSE;
  }
}

// Builds the template in memory: the header with DS_SETFONT, the caption, an 8-point font, then
// the icon, the text and one control per button. 0x82 is the static class ordinal and 0x80 the
// button class ordinal.
int showMessageBox(Box &box) {
  const size_t defaultIndex = (box.request.type & MB_DEFMASK) >> 8;
  TemplateWriter writer;
  const bool hasIcon = iconOf(box.request.type) != nullptr;
  writer.dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
  writer.dword(0);
  // Item count: one per button, plus the text, plus the icon when there is one.
  writer.word(static_cast<WORD>(box.buttons.size() + 1 + (hasIcon ? 1 : 0)));
  for (int i = 0; i < 4; ++i) writer.word(0);
  writer.word(0);
  writer.word(0);
  writer.text(box.request.caption);
  writer.word(8);
  writer.text("MS Sans Serif");
  if (hasIcon) writer.control(SS_ICON, kIconId, 0x82, "");
  writer.control(SS_LEFT | SS_NOPREFIX, kTextId, 0x82, box.request.text);
  for (size_t i = 0; i < box.buttons.size(); ++i)
    writer.control(WS_TABSTOP | (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), box.buttons[i].id, 0x80,
                   box.buttons[i].label);
  // The dialog is owned by the owner's top-level window.
  HWND owner = box.request.owner != nullptr && IsWindow(box.request.owner) ? topLevelOf(box.request.owner) : nullptr;
  HWND dialog = createDialog(nullptr, writer.data(), owner, BoxProcedure, reinterpret_cast<LPARAM>(&box), true, true);
  // If the dialog cannot be created, the agent is asked directly.
  if (dialog == nullptr) return agent::answerMessageBox(box.request);
  const INT_PTR result = runModalDialog(dialog, owner);
  // An agent answer takes precedence over the dialog's result.
  return box.answer != 0 ? box.answer : static_cast<int>(result);
}

}  // namespace
}  // namespace winlayer::user32

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  winlayer::user32::Box box;
  // A null text becomes empty, and a null caption becomes "Error".
  box.request = {owner, text != nullptr ? text : "", caption != nullptr ? caption : "Error", type};
  box.buttons = winlayer::user32::buttonsOf(type);
  return winlayer::user32::showMessageBox(box);
}
