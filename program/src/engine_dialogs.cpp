/*
 * Runs the per-engine modal dialogs opened from the engine-choice dialog's buttons.
 * openEngineDialog looks up the button's row in kEngineDialogs, parks that row and the target
 * record in two file-level pointers, and opens the row's template with engineProcedure, which
 * reaches them through those pointers because its LPARAM is unused. Opening fills the address box,
 * lets the row's optional behaviour fill its extra controls, then snapshots the record. OK writes
 * the controls back and snapshots again, while CANCEL restores the opening snapshot. The helpers
 * after the anonymous namespace are the shared pieces that the behaviour records call.
 */
#include "engine_dialogs.h"

#include <vrx32.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine_dialog_behaviour.h"
#include "program_exports.h"
#include "project_file.h"
#include "startup.h"

namespace vorlix {

namespace {

// One dialog per engine-choice button; a null behaviour marks a dialog with only the address box,
// whose OK and CANCEL the procedure handles alone.
struct EngineDialog {
  int button;  // the engine-choice dialog's "Verify Info" button
  const char *templateName;
  const TextField *address;  // the field behind box 1069
  const EngineDialogBehaviour *behaviour;
};

// Several dialogs edit the general address rather than the one the engine is
// sent: the directories take theirs from it through auto-selection.
const EngineDialog kEngineDialogs[] = {
    {1167, "YAHOO1", &field::url, &kYahooBehaviour},
    {1168, "ID_55512121", &field::url, &k555Behaviour},
    {1169, "EXCITE1", &field::urlExcite, nullptr},
    {1170, "INFOHIWAY1", &field::url, &kInfohiwayBehaviour},
    {1171, "MALLPARK1", &field::url, &kMallparkBehaviour},
    {1172, "BIZWIZ1", &field::url, &kBizwizBehaviour},
    {1173, "INFOSPACE1", &field::url, nullptr},
    {1174, "HOTBOT1", &field::urlHotBot, nullptr},
    {1175, "WEBCRAWLER1", &field::urlWebCrawler, nullptr},
    {1176, "ALTAVISTA1", &field::urlAltaVista, nullptr},
    {1177, "OPENTEXT1", &field::urlOpenText, nullptr},
    {1178, "LINKSTAR1", &field::url, &kLinkstarBehaviour},
    {1179, "LYCOS1", &field::urlLycos, nullptr},
    {1193, "LINKMONSTER1", &field::url, nullptr},
    {1055, "INFOSEEK1", &field::url, nullptr},
};

// Upper bound on address characters read back; storeControlText lowers it further to the slot's
// size minus one.
constexpr int kAddressLimit = 253;
// fillCategoryList draws this bitmap resource stretched over the list, through mode 2 of
// VRXFitBitmapInto.
constexpr int kListPicture = 193;

// The dialog running now (they are modal, one at a time) and its record.
const EngineDialog *current = nullptr;
// Both pointers must be set before the modal dialog starts; the procedure dereferences them on the
// messages it handles without checking.
SiteForm *currentForm = nullptr;

// Linear search by button id: the first matching row wins, and an unknown id gives null, which the
// public entry points turn into null or -1.
const EngineDialog *dialogOfButton(int button) {
  for (const EngineDialog &dialog : kEngineDialogs)
    if (dialog.button == button) return &dialog;
  return nullptr;
}

void open(HWND dialog) {
  VRXCenterWindow(dialog);
  SetDlgItemTextA(dialog, kEngineAddressBox, fieldText(*currentForm, *current->address).c_str());
  if (current->behaviour != nullptr) current->behaviour->open(dialog, *currentForm);
  // The snapshot comes last so that it also records whatever the behaviour's open hook wrote into
  // the record.
  takeSnapshot(*currentForm);
}

void ok(HWND dialog) {
  // The address goes back into the same field it was read from at opening.
  storeControlText(dialog, kEngineAddressBox, *currentForm, *current->address, kAddressLimit);
  if (current->behaviour != nullptr && current->behaviour->store != nullptr)
    current->behaviour->store(dialog, *currentForm);
  // Snapshotting after storing means a later restore keeps what this OK committed.
  takeSnapshot(*currentForm);
  VRXCloseModalDialog(dialog);
}

void cancel(HWND dialog) {
  VRXCloseModalDialog(dialog);
  // Restoring returns the record to its state at opening; the cancelled hook then runs on the
  // restored record.
  restoreSnapshot(*currentForm);
  if (current->behaviour != nullptr && current->behaviour->cancelled != nullptr)
    current->behaviour->cancelled(*currentForm);
}

// Returning FALSE for unhandled messages leaves them to the default dialog handling.
INT_PTR CALLBACK engineProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: open(dialog); return TRUE;
    case WM_COMMAND: {
      const int control = LOWORD(wParam);
      // Escape and the title bar's close button count as CANCEL.
      if (control == kEngineCancelButton || control == IDCANCEL)
        cancel(dialog);
      else if (control == kEngineOkButton)
        ok(dialog);
      else if (current->behaviour != nullptr)
        return current->behaviour->command(dialog, *currentForm, control, HIWORD(wParam));
      // Reached for OK, CANCEL and, in a dialog without a behaviour, any other control.
      return TRUE;
    }
    default: return FALSE;
  }
}

}  // namespace

int comboSelection(HWND dialog, int control) {
  const LRESULT selected = SendDlgItemMessageA(dialog, control, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives a negative value when nothing is selected; every negative value becomes -1.
  return selected >= 0 ? static_cast<int>(selected) : -1;
}

void selectComboEntry(HWND dialog, int control, int index) {
  const LRESULT count = SendDlgItemMessageA(dialog, control, CB_GETCOUNT, 0, 0);
  // An index outside 0..count-1 is sent as -1, which clears the selection: with 5 entries, index 7
  // or -2 both leave none selected.
  SendDlgItemMessageA(dialog, control, CB_SETCURSEL, index >= 0 && index < count ? index : -1, 0);
}

void storeControlText(HWND dialog, int control, SiteForm &form, const TextField &slot, int limit) {
  // The read is capped by both the caller's limit and the slot: limit 253 with a 129-byte slot
  // reads at most 128 characters into a 129-byte buffer, since GetDlgItemTextA counts the
  // terminator in its limit.
  const int characters = std::min(limit, slot.size - 1);
  std::vector<char> value(static_cast<size_t>(characters) + 1, '\0');
  GetDlgItemTextA(dialog, control, value.data(), characters + 1);
  setText(form, slot, value.data());
}

void fillCategoryList(HWND dialog, int list, const char *const *entries, int bound, const char *prefix) {
  const HWND box = GetDlgItem(dialog, list);
  SendMessageA(box, LB_SETHORIZONTALEXTENT, kCategoryListExtent, 0);
  SendMessageA(box, LB_RESETCONTENT, 0, 0);
  VRXFitBitmapInto(dialog, list, kListPicture, 2);
  // With an empty prefix the length is 0, so strncmp compares nothing and every entry matches.
  const size_t length = std::strlen(prefix);
  // Redraw stays off while entries are added, so the list does not repaint once per entry.
  SendMessageA(box, WM_SETREDRAW, FALSE, 0);
  for (int entry = 0; entry < bound && entries[entry] != nullptr; ++entry)
    if (std::strncmp(entries[entry], prefix, length) == 0)
      SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entries[entry]));
  SendMessageA(box, WM_SETREDRAW, TRUE, 0);
}

void storeListSelection(HWND dialog, int list, SiteForm &form, const TextField &slot, int limit, int box) {
  const LRESULT selected = SendDlgItemMessageA(dialog, list, LB_GETCURSEL, 0, 0);
  const LRESULT length = SendDlgItemMessageA(dialog, list, LB_GETTEXTLEN, static_cast<WPARAM>(selected), 0);
  // Nothing is stored or shown when no entry is selected or the length query fails.
  if (selected < 0 || length < 0) return;
  std::string entry(static_cast<size_t>(length) + 1, '\0');
  SendDlgItemMessageA(dialog, list, LB_GETTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(&entry[0]));
  // A 150-character entry with limit 128 keeps its first 128 characters.
  entry.resize(std::min(static_cast<size_t>(length), static_cast<size_t>(limit)));
  setText(form, slot, entry.c_str());
  // The box shows the value read back from the record rather than the raw list text.
  SetDlgItemTextA(dialog, box, text(form, slot));
}

const char *engineDialogTemplate(int buttonId) {
  const EngineDialog *dialog = dialogOfButton(buttonId);
  return dialog != nullptr ? dialog->templateName : nullptr;
}

INT_PTR openEngineDialog(HWND owner, int buttonId, SiteForm &form) {
  const EngineDialog *dialog = dialogOfButton(buttonId);
  if (dialog == nullptr) return -1;
  current = dialog;
  currentForm = &form;
  // The dialog's end value is whatever VRXOpenModalDialog returns.
  return VRXOpenModalDialog(owner, dialog->templateName, engineProcedure);
}

INT_PTR openEngineDialog(HWND owner, int buttonId) {
  SiteForm *form = siteForm();
  // Uses the running program's record; -1 when there is none.
  return form != nullptr ? openEngineDialog(owner, buttonId, *form) : -1;
}

}  // namespace vorlix
