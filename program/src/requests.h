// Each directory's request (a path and a query) built from the site record.
// Field values go in as they stand; the internet client turns blanks into
// plus signs, or escapes everything for the engines that ask for it.
#ifndef VORLIX_REQUESTS_H
#define VORLIX_REQUESTS_H

#include <string>

#include "site_form.h"

namespace vorlix {

// Fixed values of the outside world that the requests carry.
struct RequestAddresses {
  std::string bizwizRecipient;
  std::string mallparkRecipient;
};

// 555-1212 takes three requests; every other engine one.
int requestCount(int engine);
// The request number `step` (from 0) of the engine at `engine` in
// submission order.
std::string buildRequest(int engine, int step, const SiteForm &form, const RequestAddresses &addresses);

// Sets every LinkStar category word above 256 (as an unsigned number,
// so -1 too) to 0 in the record, as the LinkStar submitter does first.
void correctLinkstarCategories(SiteForm &form);

}  // namespace vorlix

#endif
