/*
 * Holds one constant row per engine and the operations that walk all rows at once. Each row ties
 * an engine to its send-flag offset, address field, check box, spider or directory group,
 * auto-selection mark and submission data. autoSelect spreads the general address into every
 * engine's address field, and applyEnginePreset rewrites every send flag for the engine-choice
 * preset buttons; both work only on the record passed in. A compile-time check keeps each row at
 * the position of its EngineIndex, so indexing kEngines with an EngineIndex value reaches that
 * engine's row.
 */
#include "engines.h"

#include <cstring>

namespace vorlix {

namespace {
// Sending line shared by most rows; two rows give null instead, and one row uses its own wording.
constexpr char kSendingInfo[] = "Sending info please wait...\r\n";
}  // namespace

// One engine a row.
// clang-format off
constexpr Engine kEngines[kEngineCount] = {
    {k555, "555-1212", field::send555, &field::url555, 1195, EngineGroup::directory, false,
     {167, "555-1212\r\n", kSendingInfo, 0, "proc555.htm", "proc555.htm", "555-1212.JPG"}},
    {kYahoo, "Yahoo", field::sendYahoo, &field::urlYahoo, 1194, EngineGroup::directory, false,
     {103, "YAHOO\r\n", kSendingInfo, 0, "yahoo.htm", "yahoo.htm", "yahoo.JPG"}},
    {kAltaVista, "AltaVista", field::sendAltaVista, &field::urlAltaVista, 1207, EngineGroup::spider, true,
     {114, "ALTAVISTA\r\n", kSendingInfo, 1, "altavista.htm", "altavista.htm", "altavista.JPG"}},
    {kExcite, "Excite", field::sendExcite, &field::urlExcite, 1196, EngineGroup::spider, true,
     {106, "EXCITE\r\n", kSendingInfo, 1, "excite.htm", "excite.htm", "excite.JPG"}},
    {kHotBot, "HotBot", field::sendHotBot, &field::urlHotBot, 1200, EngineGroup::spider, true,
     {108, "HOTBOT\r\n", nullptr, 0, "hotbot.htm", "hotbot.htm", "hotbot.JPG"}},
    {kLycos, "Lycos", field::sendLycos, &field::urlLycos, 1204, EngineGroup::spider, true,
     {110, "LYCOS\r\n", kSendingInfo, 1, "lycos.htm", "lycos.htm", "lycos.JPG"}},
    {kOpenText, "OpenText", field::sendOpenText, &field::urlOpenText, 1206, EngineGroup::spider, true,
     {112, "OPEN TEXT\r\n", kSendingInfo, 0, "opentext.htm", "opentext.htm", "opentext.JPG"}},
    {kWebCrawler, "WebCrawler", field::sendWebCrawler, &field::urlWebCrawler, 1208, EngineGroup::spider, true,
     {122, "WEBCRAWLER\r\n", kSendingInfo, 0, "webcrawler.htm", "webcrawler.htm", "webcrawler.JPG"}},
    {kBizWiz, "BizWiz", field::sendBizWiz, &field::urlBizWiz, 1203, EngineGroup::directory, false,
     {133, "BIZWIZ\r\n\r\n---------------------------------------------------------------\r\nPULSE\r\n",
      kSendingInfo, 0, "bizwiz.htm", "bizwiz.htm", "bizwiz.JPG"}},
    {kInfoSpace, "InfoSpace", field::sendInfoSpace, &field::urlInfoSpace, 1201, EngineGroup::directory, true,
     {137, "INFOSPACE\r\n", "Sending infos please wait...\r\n", 0, "infospace.htm", "infospace.htm",
      "infospace.JPG"}},
    {kLinkStar, "LinkStar", field::sendLinkStar, &field::urlLinkStar, 1205, EngineGroup::directory, false,
     {140, "LINKSTAR\r\n", kSendingInfo, 0, "linkstar.htm", "linkstar.htm", "linkstar.JPG"}},
    {kInfoseek, "Infoseek", field::sendInfoseek, &field::urlInfoseek, 1211, EngineGroup::spider, true,
     {207, "INFOSEEK ULTRA (beta)\r\n", nullptr, 0, "infoseekultra.htm", "infoseek.htm", "infoseek.JPG"}},
    {kMallPark, "MallPark", field::sendMallPark, &field::urlMallPark, 1210, EngineGroup::directory, true,
     {141, "MALLPARK\r\n", kSendingInfo, 0, "mallpark.htm", "mallpark.htm", "mallpark.JPG"}},
    {kInfoHiway, "InfoHiway", field::sendInfoHiway, &field::urlInfoHiway, 1197, EngineGroup::directory, false,
     {138, "INFOHIWAY\r\n", kSendingInfo, 0, "infohiway.htm", "infohiway.htm", "infohiway.JPG"}},
    {kLinkMonster, "LinkMonster", field::sendLinkMonster, &field::urlLinkMonster, 1209, EngineGroup::spider, true,
     {333, "LINK MONSTER\r\n", kSendingInfo, 0, "linkmonster.htm", "linkmonster.htm", "Linkmonster.JPG"}},
};
// clang-format on

namespace {

// Evaluated at compile time: any row whose index differs from its position makes the static_assert
// below fail the build.
constexpr bool rowsFollowTheirIndexes() {
  for (int row = 0; row < kEngineCount; ++row)
    if (kEngines[row].index != row) return false;
  return true;
}
static_assert(rowsFollowTheirIndexes(), "each engine sits at the position its index names");

}  // namespace

namespace {

// Shown by the spiders-only preset; MessageBoxA returns only once the box is closed, so the flags
// change after the user has read it.
constexpr const char *kSpidersText =
    "You can send them your URLs any time you want\r\nThey will update your page in their listing\r\n"
    "as soon as possible";
// Shown the same way by the directories-only preset before it sets the flags.
constexpr const char *kDirectoriesText =
    "You need to send them your Site description only one time.\r\nIf you bore them too much they would "
    "decide to ignore\r\ndefinitively anything coming from you !\r\n";

// Puts one value into all send flags, for the clear-all, set-on-all and first-time presets.
void setAll(SiteForm &form, uint8_t value) {
  for (const Engine &engine : kEngines) setFlag(form, engine.sendFlag, value);
}

// Sets the flags of the chosen group to 1 and clears the rest, so earlier choices are not kept:
// spiders-only leaves every directory off.
void setGroup(SiteForm &form, EngineGroup on) {
  for (const Engine &engine : kEngines) setFlag(form, engine.sendFlag, engine.group == on ? 1 : 0);
}

}  // namespace

// Every address field receives the general address, including engines not marked auto-selected;
// flags are only switched on here, never off, so an engine already chosen stays chosen.
void autoSelect(SiteForm &form) {
  const char *url = text(form, field::url);
  for (const Engine &engine : kEngines) {
    setText(form, *engine.urlField, url);
    if (engine.autoSelected) setFlag(form, engine.sendFlag, 1);
  }
}

// Returns true once a preset has been applied, and false for any other button so the caller can
// handle it.
bool applyEnginePreset(SiteForm &form, int button, HWND owner) {
  switch (button) {
    case kClearAllButton: setAll(form, 0); return true;
    case kSetOnAllButton:
    // First-time has the same effect as set-on-all: every flag becomes 1.
    case kFirstTimeButton: setAll(form, 1); return true;
    case kSpidersOnlyButton:
      MessageBoxA(owner, kSpidersText, "Information", MB_ICONQUESTION);
      setGroup(form, EngineGroup::spider);
      return true;
    case kDirectoriesOnlyButton:
      MessageBoxA(owner, kDirectoriesText, "Information", MB_ICONINFORMATION);
      setGroup(form, EngineGroup::directory);
      return true;
    case kInvertButton:
      // Each flag flips from its current value: any nonzero value becomes 0, and 0 becomes 1.
      for (const Engine &engine : kEngines) setFlag(form, engine.sendFlag, flag(form, engine.sendFlag) ? 0 : 1);
      return true;
    default: return false;
  }
}

}  // namespace vorlix
