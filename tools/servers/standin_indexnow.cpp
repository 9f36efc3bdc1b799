/*
 * Judges an IndexNow submission body against a site folder. A small JSON reader fills a Submission
 * and accepts only an object whose members are strings or arrays of strings. judgeIndexNow then
 * checks, in order, the required members, the key's form, each URL's host and the key location's
 * host. Only after all of those pass does it read the key file under the site root. Every check
 * returns its verdict at once, so the first rule that fails decides the status.
 */
#include "standin_indexnow.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <strings.h>
#include <vector>

namespace standin {

namespace {

// The phrases are string literals, so a Verdict can point at them for the life of the program.
constexpr Verdict kOk{200, "OK"};
constexpr Verdict kBadRequest{400, "Bad Request"};
constexpr Verdict kForbidden{403, "Forbidden"};
constexpr Verdict kUnprocessable{422, "Unprocessable Entity"};

// The one shape the protocol sends: an object whose members are strings or
// arrays of strings.
struct Submission {
  // Members are split by the kind of their value, which lets judgeIndexNow tell a missing
  // "urlList" from one given as a plain string.
  std::map<std::string, std::string> texts;
  std::map<std::string, std::vector<std::string>> lists;
};

// A recursive-descent reader over the whole body. A false result from any step fails the entire
// parse, and that becomes a 400.
class Reader {
 public:
  explicit Reader(const std::string &text) : text_(text) {}

  // Example: {"host":"a","urlList":["x"]} puts "a" in texts["host"] and {"x"} in lists["urlList"].
  bool object(Submission &into) {
    if (!take('{')) return false;
    // "{}" is accepted here and is turned away later with 400, because "host" is missing.
    if (take('}')) return atEnd();
    do {
      std::string name;
      if (!string(name) || !take(':')) return false;
      // One character of lookahead picks the value kind. Numbers, true, null and nested objects
      // all reach string() and fail there.
      if (peek('[')) {
        if (!list(into.lists[name])) return false;
      } else if (!string(into.texts[name])) {
        return false;
      }
    } while (take(','));
    // atEnd makes any text after the closing brace a parse failure.
    return take('}') && atEnd();
  }

 private:
  // Skips whitespace before every token, so blanks between tokens never matter.
  void blanks() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  bool peek(char c) {
    blanks();
    return at_ < text_.size() && text_[at_] == c;
  }
  bool take(char c) {
    if (!peek(c)) return false;
    ++at_;
    return true;
  }
  bool atEnd() {
    blanks();
    return at_ == text_.size();
  }
  // "[]" gives an empty list; judgeIndexNow rejects an empty urlList with 400.
  bool list(std::vector<std::string> &into) {
    if (!take('[')) return false;
    if (take(']')) return true;
    do {
      into.emplace_back();
      if (!string(into.back())) return false;
    } while (take(','));
    return take(']');
  }
  // Reads from just after the opening quote to the closing quote and decodes escapes as it goes.
  // Reaching the end of the text first is a failure.
  bool string(std::string &into) {
    if (!take('"')) return false;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      // A raw control character inside a string is rejected, as JSON requires.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        into += c;
        continue;
      }
      if (at_ >= text_.size()) return false;
      const char escaped = text_[at_++];
      // The two strings are paired by position: 'n' sits at index 5 in kFrom, so it maps to
      // kTo[5], a newline.
      static const std::string kFrom = "\"\\/bfnrt", kTo = "\"\\/\b\f\n\r\t";
      const size_t simple = kFrom.find(escaped);
      if (simple != std::string::npos) {
        into += kTo[simple];
      } else if (escaped == 'u' && at_ + 4 <= text_.size() &&
                 std::all_of(text_.begin() + static_cast<long>(at_), text_.begin() + static_cast<long>(at_ + 4),
                             [](char h) { return std::isxdigit(static_cast<unsigned char>(h)); })) {
        utf8(std::stoul(text_.substr(at_, 4), nullptr, 16), into);
        at_ += 4;
      } else {
        return false;
      }
    }
    return false;
  }
  // Four hex digits cap the code at 0xFFFF, so three bytes always suffice. For 0xE9, 0xE9 >> 6 is
  // 3 giving 0xC3, and 0xE9 & 0x3F is 0x29 giving 0xA9.
  static void utf8(unsigned long code, std::string &out) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // Only a reference is held, so the text must outlive the Reader; judgeIndexNow's body does.
  const std::string &text_;
  size_t at_ = 0;
};

// Example: "abcd-1234" (9 characters) passes, while "abc" (too short) or "key_12345" (underscore)
// gives 422.
bool validKey(const std::string &key) {
  return key.size() >= 8 && key.size() <= 128 && std::all_of(key.begin(), key.end(), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
         });
}

// "scheme://host/path": the host and the path ("/" at least); false when the
// text is no http or https URL.
bool splitUrl(const std::string &url, std::string &host, std::string &path) {
  const size_t colon = url.find("://");
  if (colon == std::string::npos) return false;
  const std::string scheme = url.substr(0, colon);
  if (strcasecmp(scheme.c_str(), "http") != 0 && strcasecmp(scheme.c_str(), "https") != 0) return false;
  const size_t slash = url.find_first_of("/?#", colon + 3);
  host = url.substr(colon + 3, slash == std::string::npos ? std::string::npos : slash - colon - 3);
  path =
      slash == std::string::npos || url[slash] != '/' ? "/" : url.substr(slash, url.find_first_of("?#", slash) - slash);
  return !host.empty();
}

bool onHost(const std::string &url, const std::string &host, std::string &path) {
  std::string urlHost;
  return splitUrl(url, urlHost, path) && strcasecmp(urlHost.c_str(), host.c_str()) == 0;
}

// Only the first 1024 bytes are compared, which is enough for a key of at most 128 characters.
bool siteHoldsKey(const std::string &siteRoot, const std::string &path, const std::string &key) {
  // Any ".." in the path is refused, which keeps the lookup inside siteRoot.
  if (path.find("..") != std::string::npos) return false;
  // The path always starts with "/", so plain concatenation joins it to the root.
  std::ifstream file(siteRoot + path, std::ios::binary);
  if (!file) return false;
  std::string content(1024, '\0');
  file.read(content.data(), static_cast<std::streamsize>(content.size()));
  content.resize(static_cast<size_t>(file.gcount()));
  while (!content.empty() && std::isspace(static_cast<unsigned char>(content.back()))) content.pop_back();
  return content == key;
}

}  // namespace

Verdict judgeIndexNow(const std::string &body, const std::string &siteRoot) {
  Submission submission;
  if (!Reader(body).object(submission)) return kBadRequest;
  const auto host = submission.texts.find("host");
  const auto key = submission.texts.find("key");
  const auto urls = submission.lists.find("urlList");
  // An empty key passes this test and then fails validKey, so it gives 422 rather than 400.
  if (host == submission.texts.end() || host->second.empty() || key == submission.texts.end() ||
      urls == submission.lists.end() || urls->second.empty())
    return kBadRequest;
  if (!validKey(key->second)) return kUnprocessable;
  std::string path;
  // Each URL is checked only for its host; the path onHost writes is thrown away and replaced
  // below.
  for (const std::string &url : urls->second)
    if (!onHost(url, host->second, path)) return kUnprocessable;
  const auto location = submission.texts.find("keyLocation");
  // This default is set before keyLocation is read; onHost overwrites it only when a location is
  // given.
  path = "/" + key->second + ".txt";
  if (location != submission.texts.end() && !onHost(location->second, host->second, path)) return kUnprocessable;
  // A missing file and a file holding some other key both give 403.
  return siteHoldsKey(siteRoot, path, key->second) ? kOk : kForbidden;
}

}  // namespace standin
