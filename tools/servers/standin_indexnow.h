// The stand-in's IndexNow endpoint: it judges a submitted JSON body as the
// search engines that share the protocol do, with the stand-in's own site
// (its root folder) as the place where the key file must be found.
#ifndef VORLIX_STANDIN_INDEXNOW_H
#define VORLIX_STANDIN_INDEXNOW_H

#include <string>

namespace standin {

struct Verdict {
  int status;
  const char *phrase;
};

// 200 when the body names a host, a key of 8 to 128 letters, digits and
// dashes, URLs all on that host, and a key file (at keyLocation, else
// /<key>.txt) that the site holds with the key as its content; 400 for a body
// that is no such object, 422 for a key of the wrong form or a URL or key
// location off the host, 403 when the key file is missing or holds another key.
Verdict judgeIndexNow(const std::string &body, const std::string &siteRoot);

}  // namespace standin

#endif
