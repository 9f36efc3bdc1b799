// The BizWiz dialog: five lists, four check boxes and the correction password.
// A list left without a choice is sent as its second entry, so OK and CANCEL
// both turn a stored choice outside the lists' range into 1.
#include "category_tables.h"
#include "engine_dialog_behaviour.h"

namespace vorlix {

namespace {

constexpr int kFirstListBox = 1089;
constexpr int kListBoxCount = field::bizwizChoiceCount;
constexpr int kPasswordBox = 1070;
constexpr int kPasswordLimit = 9;
// The Pulse services shown: the table's last entry is not offered.
constexpr int kPulseShown = kPulseCount - 1;
// Only the first four choices are corrected; the Pulse choice is not.
constexpr int kCorrectedChoices = 4;
constexpr int kHighestChoice = 100;

struct CheckBox {
  int control;
  int offset;
};
constexpr CheckBox kCheckBoxes[] = {
    {1107, field::bizwizBusiness},
    {1108, field::bizwizConsumer},
    {1109, field::bizwizDirect},
    {1110, field::bizwizClassified},
};

int choiceOffset(int list) { return field::bizwizChoice + 4 * list; }

void correctChoices(SiteForm &form) {
  for (int list = 0; list < kCorrectedChoices; ++list) {
    const int32_t choice = word(form, choiceOffset(list));
    if (choice < 0 || choice > kHighestChoice) setWord(form, choiceOffset(list), 1);
  }
}

void open(HWND dialog, SiteForm &form) {
  for (int list = 0; list < kListBoxCount; ++list) {
    const HWND box = GetDlgItem(dialog, kFirstListBox + list);
    const bool pulse = list == kBizwizListCount;
    const int count = pulse ? kPulseShown : kBizwizListSizes[list];
    for (int entry = 0; entry < count; ++entry) {
      const char *name = pulse ? kPulseServices[entry] : kBizwizLists[list][entry];
      SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    selectComboEntry(dialog, kFirstListBox + list, word(form, choiceOffset(list)));
  }
  SendDlgItemMessageA(dialog, kFirstListBox, CB_SHOWDROPDOWN, TRUE, 0);
  for (const CheckBox &check : kCheckBoxes)
    CheckDlgButton(dialog, check.control, word(form, check.offset) != 0 ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemTextA(dialog, kPasswordBox, fieldText(form, field::bizwizPassword).c_str());
}

bool command(HWND dialog, SiteForm &form, int control, int notification) {
  if (control < kFirstListBox || control >= kFirstListBox + kListBoxCount) return false;
  if (notification == CBN_SELCHANGE)
    for (int list = 0; list < kListBoxCount; ++list)
      setWord(form, choiceOffset(list), comboSelection(dialog, kFirstListBox + list));
  return true;
}

void store(HWND dialog, SiteForm &form) {
  for (const CheckBox &check : kCheckBoxes)
    setWord(form, check.offset, IsDlgButtonChecked(dialog, check.control) == BST_CHECKED ? 1 : 0);
  storeControlText(dialog, kPasswordBox, form, field::bizwizPassword, kPasswordLimit);
  correctChoices(form);
}

}  // namespace

const EngineDialogBehaviour kBizwizBehaviour{open, command, store, correctChoices};

}  // namespace vorlix
