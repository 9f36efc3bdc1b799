// The directories' fixed vocabularies that the requests draw on: the BizWiz
// lists, the LinkStar category codes and countries, the InfoHiway countries.
// The country names are writable: the engine dialogs turn them to upper case.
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

}  // namespace vorlix

#endif
