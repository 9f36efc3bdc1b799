#include "engines.h"

#include <cstring>

namespace vorlix {

const Engine kEngines[kEngineCount] = {
    {"555-1212", field::send555, &field::url555, 1195, EngineGroup::directory, false},
    {"Yahoo", field::sendYahoo, &field::urlYahoo, 1194, EngineGroup::directory, false},
    {"AltaVista", field::sendAltaVista, &field::urlAltaVista, 1207, EngineGroup::spider, true},
    {"Excite", field::sendExcite, &field::urlExcite, 1196, EngineGroup::spider, true},
    {"HotBot", field::sendHotBot, &field::urlHotBot, 1200, EngineGroup::spider, true},
    {"Lycos", field::sendLycos, &field::urlLycos, 1204, EngineGroup::spider, true},
    {"OpenText", field::sendOpenText, &field::urlOpenText, 1206, EngineGroup::spider, true},
    {"WebCrawler", field::sendWebCrawler, &field::urlWebCrawler, 1208, EngineGroup::spider, true},
    {"BizWiz", field::sendBizWiz, &field::urlBizWiz, 1203, EngineGroup::directory, false},
    {"InfoSpace", field::sendInfoSpace, &field::urlInfoSpace, 1201, EngineGroup::directory, true},
    {"LinkStar", field::sendLinkStar, &field::urlLinkStar, 1205, EngineGroup::directory, false},
    {"Infoseek", field::sendInfoseek, &field::urlInfoseek, 1211, EngineGroup::spider, true},
    {"MallPark", field::sendMallPark, &field::urlMallPark, 1210, EngineGroup::directory, true},
    {"InfoHiway", field::sendInfoHiway, &field::urlInfoHiway, 1197, EngineGroup::directory, false},
    {"LinkMonster", field::sendLinkMonster, &field::urlLinkMonster, 1209, EngineGroup::spider, true},
};

namespace {

constexpr const char *kSpidersText =
    "You can send them your URLs any time you want\r\nThey will update your page in their listing\r\n"
    "as soon as possible";
constexpr const char *kDirectoriesText =
    "You need to send them your Site description only one time.\r\nIf you bore them too much they would "
    "decide to ignore\r\ndefinitively anything coming from you !\r\n";

void setAll(SiteForm &form, uint8_t value) {
  for (const Engine &engine : kEngines) setFlag(form, engine.sendFlag, value);
}

void setGroup(SiteForm &form, EngineGroup on) {
  for (const Engine &engine : kEngines) setFlag(form, engine.sendFlag, engine.group == on ? 1 : 0);
}

}  // namespace

void autoSelect(SiteForm &form) {
  const char *url = text(form, field::url);
  for (const Engine &engine : kEngines) {
    setText(form, *engine.urlField, url);
    if (engine.autoSelected) setFlag(form, engine.sendFlag, 1);
  }
}

bool applyEnginePreset(SiteForm &form, int button, HWND owner) {
  switch (button) {
    case kClearAllButton: setAll(form, 0); return true;
    case kSetOnAllButton:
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
      for (const Engine &engine : kEngines) setFlag(form, engine.sendFlag, flag(form, engine.sendFlag) ? 0 : 1);
      return true;
    default: return false;
  }
}

}  // namespace vorlix
