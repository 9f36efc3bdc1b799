/*
 * Checks IndexNow settings and builds the JSON request body. parseWebAddress splits a URL into
 * scheme and host and rejects anything but a plain http or https address. checkIndexNow applies it
 * to the endpoint, each URL and the key location, and completes the URL list and key location from
 * the site's address. indexNowBody then serialises the completed submission, escaping each text
 * with jsonString.
 */
#include "indexnow_request.h"

#include <winlayer/ansi_code_page.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <strings.h>

namespace vorlix {

namespace {

struct WebAddress {
  std::string scheme;  // "http" or "https" as written
  std::string host;
};

// A URL we can send: http or https, a plain host (with an optional port),
// and no blank or control character anywhere.
bool parseWebAddress(const std::string &url, WebAddress &address) {
  // Any byte at or below the blank, or DEL, rejects the whole URL before any parsing.
  if (std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; }))
    return false;
  const size_t colon = url.find("://");
  if (colon == std::string::npos) return false;
  address.scheme = url.substr(0, colon);
  // The scheme is compared without case, so "HTTPS" passes and is kept as written.
  if (strcasecmp(address.scheme.c_str(), "http") != 0 && strcasecmp(address.scheme.c_str(), "https") != 0) return false;
  const size_t start = colon + 3;
  const size_t end = url.find_first_of("/?#", start);
  address.host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return !address.host.empty() && std::all_of(address.host.begin(), address.host.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':';
  });
}

bool sameHost(const std::string &one, const std::string &other) { return strcasecmp(one.c_str(), other.c_str()) == 0; }

std::string jsonString(const std::string &text) {
  std::string out = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (byte < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
          out += escaped;
        } else {
          out += winlayer::text::utf8FromAnsi(std::string_view(&c, 1));
        }
    }
  }
  return out + "\"";
}

}  // namespace

bool validIndexNowKey(const std::string &key) {
  // The length must be 8 to 128 inclusive, with only ASCII letters, digits and '-'; a 32-digit key
  // from generateIndexNowKey passes.
  return key.size() >= 8 && key.size() <= 128 && std::all_of(key.begin(), key.end(), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
         });
}

std::string indexNowKeyFileName(const std::string &key) { return key + ".txt"; }

std::string checkIndexNow(const IndexNowSettings &settings, const std::string &siteAddress,
                          IndexNowSubmission &submission) {
  WebAddress address;
  // The length is checked before parsing, and an endpoint failing either test gives the same
  // message.
  if (settings.endpoint.size() > kMaxEndpointLength || !parseWebAddress(settings.endpoint, address))
    return "The endpoint must be a web address (http:// or https://) of at most 127 characters.";
  if (!validIndexNowKey(settings.key)) return kIndexNowKeyProblem;
  submission.endpoint = settings.endpoint;
  submission.key = settings.key;
  // On failure the submission may be left partly filled; callers use it only when the result is
  // empty.
  submission.urls = settings.urls;
  // The site's address stands in for the URL list only when the settings hold no URL.
  if (submission.urls.empty() && !siteAddress.empty()) submission.urls.push_back(siteAddress);
  if (submission.urls.empty()) return "The URL list is empty: give your site's address or at least one URL.";
  if (submission.urls.size() > kMaxIndexNowUrls) return "At most 10000 URLs can be sent at once.";
  WebAddress site;
  for (const std::string &url : submission.urls) {
    if (!parseWebAddress(url, address)) return "This is not a web address (http:// or https://): " + url;
    if (&url == &submission.urls.front()) site = address;
    if (!sameHost(address.host, site.host)) return "Every URL must be on " + site.host + ": " + url;
  }
  submission.host = site.host;
  submission.keyLocation = settings.keyLocation.empty()
                               ? site.scheme + "://" + site.host + "/" + indexNowKeyFileName(settings.key)
                               : settings.keyLocation;
  if (!parseWebAddress(submission.keyLocation, address) || !sameHost(address.host, site.host))
    return "The key location must be a web address on " + site.host + ".";
  return std::string();
}

std::string indexNowBody(const IndexNowSubmission &submission) {
  std::string body = "{\"host\":" + jsonString(submission.host) + ",\"key\":" + jsonString(submission.key) +
                     ",\"keyLocation\":" + jsonString(submission.keyLocation) + ",\"urlList\":[";
  // Commas go only between items, so a single URL yields ["..."].
  for (size_t at = 0; at < submission.urls.size(); ++at) body += (at == 0 ? "" : ",") + jsonString(submission.urls[at]);
  return body + "]}";
}

}  // namespace vorlix
