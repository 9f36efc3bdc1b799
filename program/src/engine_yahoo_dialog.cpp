// The Yahoo dialog: ten top category buttons, each filling the list with the
// paths of its sub-list that belong to its top category; picking a path makes
// it the site's category.
#include <vrx32.h>

#include <cstring>

#include "category_tables.h"
#include "engine_dialog_behaviour.h"
#include "program_exports.h"

namespace vorlix {

namespace {

constexpr int kCategoryBox = 1070;
constexpr int kPathList = 1104;
constexpr int kListPicture = 193;
constexpr int kListExtent = 800;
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

void fillList(HWND dialog, int subList) {
  const HWND list = GetDlgItem(dialog, kPathList);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  VRXFitBitmapInto(dialog, kPathList, kListPicture, 2);
  const YahooSubList &paths = kYahooSubLists[subList];
  const char *prefix = kTopCategories[subList].prefix;
  const size_t length = std::strlen(prefix);
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  for (int entry = 0; entry < paths.bound && paths.entries[entry] != nullptr; ++entry)
    if (std::strncmp(paths.entries[entry], prefix, length) == 0)
      SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(paths.entries[entry]));
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}


void open(HWND dialog, SiteForm &form) {
  SetDlgItemTextA(dialog, kCategoryBox, fieldText(form, field::yahooCategory).c_str());
  SendDlgItemMessageA(dialog, kPathList, LB_SETHORIZONTALEXTENT, kListExtent, 0);
}

bool command(HWND dialog, SiteForm &form, int control, int notification) {
  for (int subList = 0; subList < kYahooSubListCount; ++subList) {
    if (kTopCategories[subList].button != control) continue;
    currentTopCategory = subList;
    fillList(dialog, subList);
    return true;
  }
  if (control == kPathList && notification == LBN_SELCHANGE) {
    if (currentTopCategory >= 0) storeListSelection(dialog, kPathList, form, field::yahooCategory, kCategoryLimit, kCategoryBox);
    return true;
  }
  return false;
}

}  // namespace

const EngineDialogBehaviour kYahooBehaviour{open, command, nullptr, nullptr};

}  // namespace vorlix
