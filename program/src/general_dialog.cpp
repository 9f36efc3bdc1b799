/*
 * Runs the general-information dialog over the program's site record. Opening copies each text
 * slot and yes/no word of the record into its control, then snapshots the record. OK reads every
 * control back into the record before checking the three yes/no pairs, so a refused OK leaves the
 * record changed and the dialog open. A successful OK or a CANCEL ends with autoSelect, which
 * copies the general address into the engine addresses.
 */
#include "general_dialog.h"

#include <vrx32.h>

#include <string>

#include "engines.h"
#include "program_icon.h"
#include "project_file.h"
#include "startup.h"
#include "trace.h"

namespace vorlix {

namespace {

// A text control, its record slot and the most characters read back from that control.
struct TextBox {
  int control;
  const TextField *slot;
  int charactersRead;
};

// Characters read: 126 for most boxes, 1022 for keywords and description, 30 or 31 for the short
// numbers and the state.
constexpr TextBox kTextBoxes[] = {
    {1017, &field::url, 126},       {1010, &field::ownerName, 126},    {1009, &field::title, 126},
    {1012, &field::keywords, 1022}, {1018, &field::phone, 30},         {1014, &field::email, 126},
    {1022, &field::address, 126},   {1013, &field::description, 1022}, {1011, &field::company, 126},
    {1019, &field::fax, 30},        {1020, &field::tollFree, 30},      {1023, &field::city, 126},
    {1024, &field::state, 31},      {1025, &field::country, 126},      {1026, &field::language, 126},
    {1027, &field::zip, 30},
};

struct CheckBox {
  int control;
  // Offset of the record word that holds the box's state as 1 or 0.
  int word;
};

constexpr CheckBox kCheckBoxes[] = {
    {1043, field::isFree},          {1044, field::isNotFree},   {1045, field::isCommercial},
    {1046, field::isNonCommercial}, {1041, field::isModerated}, {1042, field::isUnmoderated},
};

struct PairCheck {
  int first;
  int second;
  const char *message;
};

constexpr PairCheck kPairChecks[] = {
    {field::isNotFree, field::isFree, "Error in Check Boxes (FREE/NOTFREE)\r\nThese values cannot be the same"},
    {field::isNonCommercial, field::isCommercial,
     "Error in Check Boxes (COMMERCIAL/NONCOMMERCIAL)\r\nThese values cannot be the same"},
    {field::isUnmoderated, field::isModerated,
     "Error in Check Boxes (MODERATED/UNMODERATED)\r\nThese values cannot be the same"},
};

void show(HWND dialog, const SiteForm &form) {
  for (const TextBox &box : kTextBoxes) SetDlgItemTextA(dialog, box.control, fieldText(form, *box.slot).c_str());
  for (const CheckBox &box : kCheckBoxes)
    CheckDlgButton(dialog, box.control, word(form, box.word) != 0 ? BST_CHECKED : BST_UNCHECKED);
}

void read(HWND dialog, SiteForm &form) {
  for (const TextBox &box : kTextBoxes) {
    // One extra byte for the terminator, which GetDlgItemTextA counts within its limit.
    std::string value(static_cast<size_t>(box.charactersRead) + 1, '\0');
    GetDlgItemTextA(dialog, box.control, value.data(), box.charactersRead + 1);
    setText(form, *box.slot, value.c_str());
  }
  for (const CheckBox &box : kCheckBoxes)
    setWord(form, box.word, IsDlgButtonChecked(dialog, box.control) == BST_CHECKED ? 1 : 0);
}

// The first pair whose two boxes agree, or null when every pair differs.
const char *pairError(const SiteForm &form) {
  for (const PairCheck &pair : kPairChecks)
    if (word(form, pair.first) == word(form, pair.second)) return pair.message;
  return nullptr;
}

}  // namespace

INT_PTR CALLBACK GeneralProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  // The record is fetched anew on each message and must exist while the dialog runs.
  SiteForm &form = *siteForm();
  switch (message) {
    case WM_INITDIALOG:
      setProgramIcon(dialog);
      VRXCenterWindow(dialog);
      show(dialog, form);
      // A refused OK has already written what it read; CANCEL takes it back.
      takeSnapshot(form);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kGeneralOkButton:
          writeTrace(trace::generalOk);
          read(dialog, form);
          if (const char *error = pairError(form)) {
            // The dialog stays open, and the values read stay in the record until a CANCEL
            // restores the snapshot.
            MessageBoxA(dialog, error, "", MB_ICONERROR);
            return TRUE;
          }
          VRXCloseModalDialog(dialog);
          // Runs after closing, on the record as accepted.
          autoSelect(form);
          return TRUE;
        case IDCANCEL:
          writeTrace(trace::generalCancel);
          VRXCloseModalDialog(dialog);
          restoreSnapshot(form);
          // CANCEL also re-runs auto-selection, so the engine addresses follow the restored
          // general address.
          autoSelect(form);
          return TRUE;
        default: return FALSE;
      }
    case WM_CLOSE:
      VRXCloseModalDialog(dialog);
      // Unlike CANCEL, this path restores the snapshot without re-running auto-selection.
      restoreSnapshot(form);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace vorlix
