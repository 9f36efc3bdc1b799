// The InfoHiway and LinkStar dialogs. Both turn the site's country and their
// country names to upper case before anything else, so that the country is
// found in the table; the change outlives a CANCEL.
#include <cctype>
#include <cstring>

#include "category_tables.h"
#include "engine_dialog_behaviour.h"

namespace vorlix {

namespace {

// InfoHiway's country box and LinkStar's first category box share an id; each belongs to its own
// dialog.
constexpr int kInfohiwayCountryBox = 1119;
constexpr int kLinkstarFirstCategoryBox = 1119;
constexpr int kLinkstarCountryBox = 1127;
constexpr int kLinkstarFirstLabelBox = 1111;

// Stops at the NUL or after size bytes, so a name that fills its whole buffer is not overrun.
void toUpper(char *text, size_t size) {
  for (size_t at = 0; at < size && text[at] != '\0'; ++at)
    text[at] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[at])));
}

// Upper-cases the site's country and every name; the index of the name equal
// to the country, or `previous` when none is.
template <typename Name>
int upperCaseCountries(SiteForm &form, int count, Name nameOf, int previous) {
  char *country = text(form, field::country);
  toUpper(country, static_cast<size_t>(field::country.size));
  const std::string wanted = fieldText(form, field::country);
  int found = previous;
  for (int index = 0; index < count; ++index) {
    char *name = nameOf(index);
    toUpper(name, kCountryNameSize);
    // The loop goes on after a match so every name is upper-cased. The comparison is exact once
    // both sides are upper-cased: "france" matches "FRANCE", but "France " with a trailing blank
    // does not.
    if (found == previous && wanted == name) found = index;
  }
  return found;
}

void openInfohiway(HWND dialog, SiteForm &form) {
  // With no matching name, the stored index is kept as it was, even when it lies outside the
  // table.
  const int index = upperCaseCountries(
      form, kInfohiwayCountryCount, [](int at) { return infohiwayCountries[at]; }, word(form, field::infohiwayCountry));
  setWord(form, field::infohiwayCountry, index);
  for (const char *name : infohiwayCountries)
    SendDlgItemMessageA(dialog, kInfohiwayCountryBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  selectComboEntry(dialog, kInfohiwayCountryBox, index);
}

// Claims every notification from the country box; only a selection change stores the chosen index.
bool infohiwayCommand(HWND dialog, SiteForm &form, int control, int notification) {
  if (control != kInfohiwayCountryBox) return false;
  if (notification == CBN_SELCHANGE) setWord(form, field::infohiwayCountry, comboSelection(dialog, control));
  return true;
}

// Boxes 1111 to 1118 show the labels of the eight chosen categories.
void showLinkstarLabels(HWND dialog, const SiteForm &form) {
  for (int slot = 0; slot < field::linkstarCategoryCount; ++slot) {
    const int32_t index = word(form, field::linkstarCategory + 4 * slot);
    // An index outside the table shows the first category's label instead of reading past the
    // array; a stored -1, for instance, shows entry 0's label.
    const bool inTable = index >= 0 && index < kLinkstarCategoryCount;
    SetDlgItemTextA(dialog, kLinkstarFirstLabelBox + slot, kLinkstarCategories[inTable ? index : 0].label);
  }
}

void openLinkstar(HWND dialog, SiteForm &form) {
  const int index = upperCaseCountries(
      form, kLinkstarCountryCount, [](int at) { return linkstarCountries[at].name; },
      word(form, field::linkstarCountry));
  setWord(form, field::linkstarCountry, index);
  for (int slot = 0; slot < field::linkstarCategoryCount; ++slot) {
    const HWND box = GetDlgItem(dialog, kLinkstarFirstCategoryBox + slot);
    for (const LinkstarCategory &category : kLinkstarCategories)
      SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(category.label));
    // Each category box gets the whole category table, then selects the index stored for its slot.
    selectComboEntry(dialog, kLinkstarFirstCategoryBox + slot, word(form, field::linkstarCategory + 4 * slot));
  }
  for (const LinkstarCountry &country : linkstarCountries)
    SendDlgItemMessageA(dialog, kLinkstarCountryBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(country.name));
  selectComboEntry(dialog, kLinkstarCountryBox, index);
  showLinkstarLabels(dialog, form);
}

bool linkstarCommand(HWND dialog, SiteForm &form, int control, int notification) {
  // The range covers the category boxes from 1119 and the country box 1127; notifications other
  // than a selection change are still claimed.
  if (control < kLinkstarFirstCategoryBox || control > kLinkstarCountryBox) return false;
  if (notification != CBN_SELCHANGE) return true;
  // Any selection change rereads every category box and the country, so the form matches all boxes
  // at once; the labels are then redrawn.
  for (int slot = 0; slot < field::linkstarCategoryCount; ++slot)
    setWord(form, field::linkstarCategory + 4 * slot, comboSelection(dialog, kLinkstarFirstCategoryBox + slot));
  setWord(form, field::linkstarCountry, comboSelection(dialog, kLinkstarCountryBox));
  showLinkstarLabels(dialog, form);
  return true;
}

}  // namespace

// Neither dialog has a store or correct step; the form changes as the selections change.
const EngineDialogBehaviour kInfohiwayBehaviour{openInfohiway, infohiwayCommand, nullptr, nullptr};
const EngineDialogBehaviour kLinkstarBehaviour{openLinkstar, linkstarCommand, nullptr, nullptr};

}  // namespace vorlix
