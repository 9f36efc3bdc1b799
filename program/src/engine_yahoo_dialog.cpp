// The Yahoo dialog: ten top category buttons, each filling the list with the
// paths of its sub-list that belong to its top category; picking a path makes
// it the site's category.
#include "category_tables.h"
#include "engine_dialog_behaviour.h"

namespace vorlix {

namespace {

constexpr int kCategoryBox = 1070;
constexpr int kPathList = 1104;
constexpr int kCategoryLimit = 128;

struct TopCategory {
  int button;
  const char *prefix;  // what a path of this category begins with
};

// In the order of the sub-lists.
constexpr TopCategory kTopCategories[kYahooSubListCount] = {
    {1107, "Ente"}, {1100, "Art"},  {1111, "Recr"}, {1110, "News"}, {1109, "Heal"},
    {1108, "Gove"}, {1106, "Educ"}, {1101, "Comp"}, {1103, "Busi"}, {1112, "Refe"},
};

// The top category chosen last; it lasts until the program ends.
int currentTopCategory = -1;

void open(HWND dialog, SiteForm &form) {
  SetDlgItemTextA(dialog, kCategoryBox, fieldText(form, field::yahooCategory).c_str());
  SendDlgItemMessageA(dialog, kPathList, LB_SETHORIZONTALEXTENT, kCategoryListExtent, 0);
}

bool command(HWND dialog, SiteForm &form, int control, int notification) {
  for (int subList = 0; subList < kYahooSubListCount; ++subList) {
    if (kTopCategories[subList].button != control) continue;
    currentTopCategory = subList;
    const YahooSubList &paths = kYahooSubLists[subList];
    fillCategoryList(dialog, kPathList, paths.entries, paths.bound, kTopCategories[subList].prefix);
    return true;
  }
  if (control == kPathList && notification == LBN_SELCHANGE) {
    if (currentTopCategory >= 0)
      storeListSelection(dialog, kPathList, form, field::yahooCategory, kCategoryLimit, kCategoryBox);
    return true;
  }
  return false;
}

}  // namespace

const EngineDialogBehaviour kYahooBehaviour{open, command, nullptr, nullptr};

}  // namespace vorlix
