// The directories' fixed vocabularies that the requests and the engine
// dialogs draw on: the BizWiz lists, the LinkStar category codes and
// countries, the InfoHiway countries, the 555-1212 and MallPark categories and
// the Yahoo category paths. The country names are writable: the engine
// dialogs turn them to upper case. The category lists are generated from a
// lexical database by program/data/make_categories.py.
#ifndef VORLIX_CATEGORY_TABLES_H
#define VORLIX_CATEGORY_TABLES_H

namespace vorlix {

constexpr int kBizwizListCount = 4;
// The four category lists of BizWiz, and their lengths.
extern const char *const *const kBizwizLists[kBizwizListCount];
extern const int kBizwizListSizes[kBizwizListCount];
// The Pulse services: the fifth list, one entry longer than its combo box.
constexpr int kPulseCount = 25;
extern const char *const kPulseServices[kPulseCount];

constexpr int kLinkstarCategoryCount = 173;
struct LinkstarCategory {
  const char *code;
  const char *label;
};
extern const LinkstarCategory kLinkstarCategories[kLinkstarCategoryCount];

constexpr int kLinkstarCountryCount = 28;
constexpr int kCountryNameSize = 48;
struct LinkstarCountry {
  const char *code;
  char name[kCountryNameSize];
};
extern LinkstarCountry linkstarCountries[kLinkstarCountryCount];

constexpr int kInfohiwayCountryCount = 234;
extern char infohiwayCountries[kInfohiwayCountryCount][kCountryNameSize];

// 555-1212's business categories and MallPark's "(GROUP) Subcategory"
// entries, in alphabetical order.
constexpr int kCategory555Count = 8394;
extern const char *const kCategories555[kCategory555Count];
constexpr int kMallparkCategoryCount = 1125;
extern const char *const kMallparkCategories[kMallparkCategoryCount];

// Yahoo's category paths, one sub-list per top category button, each a run of
// entries ended by a null entry within its bound. The order is that of the
// buttons: Entertainment, Art, Recreation, News, Health, Government,
// Education, Computer, Business, Reference.
struct YahooSubList {
  const char *const *entries;
  int bound;
};
constexpr int kYahooSubListCount = 10;
extern const YahooSubList kYahooSubLists[kYahooSubListCount];

}  // namespace vorlix

#endif
