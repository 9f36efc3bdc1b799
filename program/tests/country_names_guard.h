// The engine dialogs turn the country tables to upper case for the rest of
// the run; a test that opens them puts the names back for the tests after it.
#ifndef VORLIX_TESTS_COUNTRY_NAMES_GUARD_H
#define VORLIX_TESTS_COUNTRY_NAMES_GUARD_H

#include <cstring>

#include "category_tables.h"

class CountryNamesGuard {
 public:
  CountryNamesGuard() {
    std::memcpy(infohiway_, vorlix::infohiwayCountries, sizeof infohiway_);
    std::memcpy(linkstar_, vorlix::linkstarCountries, sizeof linkstar_);
  }
  ~CountryNamesGuard() {
    std::memcpy(vorlix::infohiwayCountries, infohiway_, sizeof infohiway_);
    std::memcpy(vorlix::linkstarCountries, linkstar_, sizeof linkstar_);
  }
  CountryNamesGuard(const CountryNamesGuard &) = delete;
  CountryNamesGuard &operator=(const CountryNamesGuard &) = delete;

 private:
  char infohiway_[vorlix::kInfohiwayCountryCount][vorlix::kCountryNameSize];
  vorlix::LinkstarCountry linkstar_[vorlix::kLinkstarCountryCount];
};

#endif
