// The fifteen engines and directories, in submission order, with their send
// flags, address fields, engine-choice check boxes and what their submitter
// sends and keeps; the presets of the
// engine-choice dialog and the auto-selection after the general dialog.
#ifndef VORLIX_ENGINES_H
#define VORLIX_ENGINES_H

#include <windows.h>

#include "site_form.h"

namespace vorlix {

enum class EngineGroup { spider, directory };

// What the submitter sends and keeps for an engine.
struct Submission {
  int logo;                 // bitmap resource id
  const char *logName;      // the engine's name line(s) in the log
  const char *sendingLine;  // "Sending info please wait...\r\n" or a variant; null for none
  int encoding;             // third argument of VRXInternetCGIPost
  const char *answerPage;   // file name in the program directory
  const char *skipPage;     // the copy of empty.htm when the engine is not taken
  const char *reportImage;  // picture of the report entry
};

// Positions in kEngines, for the code that treats an engine apart; the
// table is checked against them when it is compiled.
enum EngineIndex : int {
  k555,
  kYahoo,
  kAltaVista,
  kExcite,
  kHotBot,
  kLycos,
  kOpenText,
  kWebCrawler,
  kBizWiz,
  kInfoSpace,
  kLinkStar,
  kInfoseek,
  kMallPark,
  kInfoHiway,
  kLinkMonster,
  kEngineCount
};

struct Engine {
  EngineIndex index;
  const char *name;
  int sendFlag;  // offset of the one-byte send flag
  const TextField *urlField;
  int checkBox;  // control id in the engine-choice dialog
  EngineGroup group;
  bool autoSelected;  // switched on by auto-selection
  Submission submission;
};

// Every engine once, in submission order: everything that differs between them.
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
