// What an engine dialog does beyond its address box: each directory with
// extra controls supplies one of these records; the plain engines have none.
#ifndef VORLIX_ENGINE_DIALOG_BEHAVIOUR_H
#define VORLIX_ENGINE_DIALOG_BEHAVIOUR_H

#include <windows.h>

#include "site_form.h"

namespace vorlix {

struct EngineDialogBehaviour {
  // Fills the extra controls on opening, before the snapshot is taken.
  void (*open)(HWND dialog, SiteForm &form);
  // A WM_COMMAND from an extra control; false when it is not one.
  bool (*command)(HWND dialog, SiteForm &form, int control, int notification);
  // Stores the extra controls on OK, before the snapshot is taken (may be null).
  void (*store)(HWND dialog, SiteForm &form);
  // Runs after CANCEL has restored the snapshot (may be null).
  void (*cancelled)(SiteForm &form);
};

extern const EngineDialogBehaviour kYahooBehaviour;
extern const EngineDialogBehaviour k555Behaviour;
extern const EngineDialogBehaviour kMallparkBehaviour;
extern const EngineDialogBehaviour kInfohiwayBehaviour;
extern const EngineDialogBehaviour kLinkstarBehaviour;
extern const EngineDialogBehaviour kBizwizBehaviour;

// Shared by the behaviours: the index selected in a combo box (-1 for none),
// and a text cut to `limit` characters into a slot.
int comboSelection(HWND dialog, int control);
void storeControlText(HWND dialog, int control, SiteForm &form, const TextField &slot, int limit);
// The selected entry of a list box, cut to `limit` characters, into a slot,
// and shown in `box`; nothing when no entry is selected.
void storeListSelection(HWND dialog, int list, SiteForm &form, const TextField &slot, int limit, int box);
// How far the category lists scroll across, in pixels.
constexpr int kCategoryListExtent = 800;
// Empties a category list, draws the list picture into it and adds, in table
// order, the entries that begin with `prefix` (all for ""), up to `bound` or
// a null entry.
void fillCategoryList(HWND dialog, int list, const char *const *entries, int bound, const char *prefix);
// Selects `index` of a combo box, or nothing when it lies outside the entries.
void selectComboEntry(HWND dialog, int control, int index);

}  // namespace vorlix

#endif
