// The fifteen engines and directories, in submission order, with their send
// flags, address fields and engine-choice check boxes; the presets of the
// engine-choice dialog and the auto-selection after the general dialog.
#ifndef VORLIX_ENGINES_H
#define VORLIX_ENGINES_H

#include <windows.h>

#include "site_form.h"

namespace vorlix {

enum class EngineGroup { spider, directory };

struct Engine {
  const char *name;
  int sendFlag;            // offset of the one-byte send flag
  const TextField *urlField;
  int checkBox;            // control id in the engine-choice dialog
  EngineGroup group;
  bool autoSelected;       // switched on by auto-selection
};

constexpr int kEngineCount = 15;
extern const Engine kEngines[kEngineCount];

// Buttons of the engine-choice dialog.
constexpr int kClearAllButton = 1145;
constexpr int kSetOnAllButton = 1146;
constexpr int kFirstTimeButton = 1270;
constexpr int kSpidersOnlyButton = 1271;
constexpr int kDirectoriesOnlyButton = 1272;
constexpr int kInvertButton = 1218;

// Copies `url` into every engine address and switches on the ten engines
// that need no dialog of their own.
void autoSelect(SiteForm &form);

// Applies a preset button to all fifteen send flags, showing its message box
// first where it has one (owned by `owner`). INVERT swaps every flag; the
// dialog reads its check boxes into the flags before. Returns false for a
// button that is not a preset.
bool applyEnginePreset(SiteForm &form, int button, HWND owner);

}  // namespace vorlix

#endif
