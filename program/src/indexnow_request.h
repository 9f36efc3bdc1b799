// What the IndexNow submitter sends: the settings checked and completed from
// the site's address, and the JSON body of the one POST.
#ifndef VORLIX_INDEXNOW_REQUEST_H
#define VORLIX_INDEXNOW_REQUEST_H

#include <string>
#include <vector>

#include "indexnow_settings.h"

namespace vorlix {

// The protocol takes at most this many URLs in one request.
constexpr size_t kMaxIndexNowUrls = 10000;
// The internet client takes URLs of at most 127 characters.
constexpr size_t kMaxEndpointLength = 127;

struct IndexNowSubmission {
  std::string endpoint;
  std::string host;  // of the first URL, port included
  std::string key;
  std::string keyLocation;
  std::vector<std::string> urls;
};

bool validIndexNowKey(const std::string &key);
constexpr const char *kIndexNowKeyProblem = "The key must be 8 to 128 letters, digits or dashes.";

// The name of the key file and its content: the key alone.
std::string indexNowKeyFileName(const std::string &key);

// Fills `submission` from the settings, taking the site's address as the URL
// list when the settings hold none and "<site root>/<key>.txt" as the key
// location when they name none. "" when it can be sent, else what is wrong,
// as a sentence for the user.
std::string checkIndexNow(const IndexNowSettings &settings, const std::string &siteAddress,
                          IndexNowSubmission &submission);

// {"host":...,"key":...,"keyLocation":...,"urlList":[...]} in UTF-8; the
// texts are in the system code page (Windows-1252) and escaped as JSON
// requires.
std::string indexNowBody(const IndexNowSubmission &submission);

}  // namespace vorlix

#endif
