// The 555-1212 and MallPark dialogs: the directory's whole category list, of
// which the picked entry becomes the site's category.
#include "category_tables.h"
#include "engine_dialog_behaviour.h"

namespace vorlix {

namespace {

constexpr int kCategoryBox = 1217;
constexpr int kCategoryList = 1216;
constexpr int kCategoryLimit = 127;

// The stored category is set as the box's text rather than picked in the list, so the box shows it
// even when no list entry equals it.
void open(HWND dialog, const SiteForm &form, const TextField &slot, const char *const *entries, int count) {
  SetDlgItemTextA(dialog, kCategoryBox, fieldText(form, slot).c_str());
  fillCategoryList(dialog, kCategoryList, entries, count, "");
}

// Returns true for every notification of the list, so the caller takes each one as handled; only
// LBN_SELCHANGE stores the selection into the slot.
bool command(HWND dialog, SiteForm &form, const TextField &slot, int control, int notification) {
  if (control != kCategoryList) return false;
  if (notification != LBN_SELCHANGE) return true;
  storeListSelection(dialog, kCategoryList, form, slot, kCategoryLimit, kCategoryBox);
  return true;
}

}  // namespace

// There is no store or correct step: the form is written only from selection changes of the list.
const EngineDialogBehaviour k555Behaviour{
    [](HWND dialog, SiteForm &form) { open(dialog, form, field::category555, kCategories555, kCategory555Count); },
    [](HWND dialog, SiteForm &form, int control, int notification) {
      return command(dialog, form, field::category555, control, notification);
    },
    nullptr, nullptr};

const EngineDialogBehaviour kMallparkBehaviour{
    [](HWND dialog, SiteForm &form) {
      open(dialog, form, field::mallparkCategory, kMallparkCategories, kMallparkCategoryCount);
    },
    [](HWND dialog, SiteForm &form, int control, int notification) {
      return command(dialog, form, field::mallparkCategory, control, notification);
    },
    nullptr, nullptr};

}  // namespace vorlix
