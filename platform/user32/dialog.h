// The dialog manager's records: a parsed template and the state that a
// dialog window keeps (font, base units, modal result).
#ifndef WINLAYER_USER32_DIALOG_H
#define WINLAYER_USER32_DIALOG_H

#include <atomic>
#include <string>
#include <vector>

#include "window.h"

namespace winlayer::user32 {

// A name or a number, as templates write classes, menus and control texts.
struct NameOrOrdinal {
  bool isOrdinal = false;
  WORD ordinal = 0;
  std::string name;
};

struct DialogItem {
  DWORD style = 0, exStyle = 0, helpId = 0, id = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  NameOrOrdinal windowClass;
  NameOrOrdinal text;
};

struct DialogTemplate {
  bool extended = false;
  DWORD style = 0, exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  NameOrOrdinal menu;
  NameOrOrdinal windowClass;
  std::string title;
  bool hasFont = false;
  WORD pointSize = 0, weight = 0;
  BYTE italic = 0, charset = 0;
  std::string face;
  std::vector<DialogItem> items;
};

// Reads a template in the classic or the extended binary form.
DialogTemplate parseDialogTemplate(const void *data);

struct DialogState {
  HFONT font = nullptr;
  bool ownsFont = false;
  int baseX = 8, baseY = 16;  // dialog base units in pixels
  std::atomic<bool> ended{false};
  std::atomic<INT_PTR> result{0};
  HWND focusBeforeDeactivation = nullptr;
  bool modal = false;
  bool quiet = false;      // message boxes leave no dialog entries in the transcript
  bool announced = false;  // the agent has been told that it is on screen
  // What a person did that is ending the dialog ("Escape", "the title bar"),
  // while it is being handled; and how it ended, for the transcript.
  std::string endingBy;
  std::string endedHow;
};

// Names `cause` as what ends the dialog while the object lives.
class DialogEndCause {
 public:
  DialogEndCause(HWND dialog, const char *cause);
  ~DialogEndCause();
  DialogEndCause(const DialogEndCause &) = delete;
  DialogEndCause &operator=(const DialogEndCause &) = delete;

 private:
  HWND dialog_;
};

// Tells the agent once that a dialog is on screen (painted first).
void announceDialog(HWND dialog);

DialogState *dialogStateOf(HWND dialog);
// Creates the dialog window and its controls and sends WM_INITDIALOG; shows it
// when `show` (a modal dialog is shown by its loop). Null on failure.
HWND createDialog(HINSTANCE instance, const void *dialogTemplate, HWND owner, DLGPROC procedure, LPARAM param,
                  bool modal, bool quiet = false);
// Runs a modal dialog that createDialog made until EndDialog; returns its result.
INT_PTR runModalDialog(HWND dialog, HWND owner);
// The dialog manager's handling of a key press in a dialog: true when it used the key.
bool dialogKeyDown(HWND dialog, HWND control, WPARAM key);
// The control that marks `letter` as its mnemonic (or whose label does) after
// `focus`, focused or pressed; false when no control marks it.
bool dialogMnemonic(HWND dialog, HWND focus, char letter);
// Moves the focus to a control as the dialog manager does (an edit's text is selected).
void focusDialogControl(HWND dialog, HWND control);

}  // namespace winlayer::user32

#endif
