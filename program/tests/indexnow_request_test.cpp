// The IndexNow settings file, the checks that keep a bad key or URL list from
// being sent, and the JSON body byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "indexnow_request.h"
#include "indexnow_settings.h"

using namespace vorlix;

namespace {

// Settings with only the key set; every other member keeps the value a default-constructed
// IndexNowSettings has.
IndexNowSettings withKey(const std::string &key) {
  IndexNowSettings settings;
  settings.key = key;
  return settings;
}

}  // namespace

TEST(IndexNowSettings, DefaultsAndTheFileRoundTrip) {
  // Empty text parses to the defaults: off, the public endpoint, and no key, key location or URLs.
  const IndexNowSettings defaults = parseIndexNowSettings("");
  EXPECT_FALSE(defaults.enabled);
  EXPECT_EQ(defaults.endpoint, "https://api.indexnow.org/indexnow");
  EXPECT_TRUE(defaults.key.empty() && defaults.keyLocation.empty() && defaults.urls.empty());

  IndexNowSettings settings;
  settings.enabled = true;
  settings.endpoint = "http://127.0.0.1:1/indexnow";
  settings.key = generateIndexNowKey();
  settings.keyLocation = "http://www.example.org/keys/k.txt";
  settings.urls = {"http://www.example.org/a#x", "http://www.example.org/b?c=d"};
  // A comment line ending in CR LF is put before the formatted text. The parser must skip it, and
  // a fragment and a query in a URL must come back unchanged.
  const IndexNowSettings back = parseIndexNowSettings("# mine\r\n" + formatIndexNowSettings(settings));
  EXPECT_TRUE(back.enabled);
  EXPECT_EQ(back.endpoint, settings.endpoint);
  EXPECT_EQ(back.key, settings.key);
  EXPECT_EQ(back.keyLocation, settings.keyLocation);
  EXPECT_EQ(back.urls, settings.urls);
  EXPECT_TRUE(validIndexNowKey(settings.key));
  // A generated key passes the same check as a typed one, and two calls give different keys.
  EXPECT_NE(generateIndexNowKey(), settings.key);
}

TEST(IndexNowRequest, TheBodyIsExactForAnAddressWithSpecialCharacters) {
  IndexNowSubmission submission;
  const std::string address = "http://www.example.org/caf\xe9/\"q\"\\x?a=1&b=<2>\x80";
  // With no URL list, the site address becomes the only URL, and an empty string means no problem.
  // The host comes from that address, and the key location defaults to its scheme and host
  // followed by the key and .txt.
  ASSERT_EQ(checkIndexNow(withKey("abcd-1234"), address, submission), "");
  // The body must escape the quotes and the backslash with a backslash and leave <, > and & as
  // they are. Each byte above 0x7F must become a multi-byte UTF-8 sequence, as the expected string
  // spells out.
  EXPECT_EQ(indexNowBody(submission),
            "{\"host\":\"www.example.org\",\"key\":\"abcd-1234\","
            "\"keyLocation\":\"http://www.example.org/abcd-1234.txt\","
            "\"urlList\":[\"http://www.example.org/caf\xc3\xa9/\\\"q\\\"\\\\x?a=1&b=<2>\xe2\x82\xac\"]}");

  IndexNowSettings listed = withKey("K0123456789");
  listed.keyLocation = "https://Shop.Example.org:8443/k.txt";
  listed.urls = {"https://shop.example.org:8443/", "https://SHOP.example.org:8443/new"};
  // When the settings list URLs, the site argument is ignored. The host keeps its port. Hosts that
  // differ only in case, in the URLs and the key location alike, are accepted as one, and the key
  // location is sent as written.
  ASSERT_EQ(checkIndexNow(listed, "http://ignored.example/", submission), "");
  EXPECT_EQ(indexNowBody(submission),
            "{\"host\":\"shop.example.org:8443\",\"key\":\"K0123456789\","
            "\"keyLocation\":\"https://Shop.Example.org:8443/k.txt\","
            "\"urlList\":[\"https://shop.example.org:8443/\",\"https://SHOP.example.org:8443/new\"]}");
}

TEST(IndexNowRequest, BadSettingsAreRefusedWithASentence) {
  const struct {
    std::string key, keyLocation, endpoint;
    std::vector<std::string> urls;
    std::string site, problem;
  } cases[] = {
      {"short",
       "",
       kSharedIndexNowEndpoint,
       {},
       "http://a.org/",
       "The key must be 8 to 128 letters, digits or dashes."},
      {std::string(129, 'k'),
       "",
       kSharedIndexNowEndpoint,
       {},
       "http://a.org/",
       "The key must be 8 to 128 letters, digits or dashes."},
      {"key_with_underscore",
       "",
       kSharedIndexNowEndpoint,
       {},
       "http://a.org/",
       "The key must be 8 to 128 letters, digits or dashes."},
      {"abcdefgh",
       "",
       kSharedIndexNowEndpoint,
       {},
       "",
       "The URL list is empty: give your site's address or at least one URL."},
      {"abcdefgh",
       "",
       kSharedIndexNowEndpoint,
       {"ftp://a.org/"},
       "",
       "This is not a web address (http:// or https://): ftp://a.org/"},
      {"abcdefgh",
       "",
       kSharedIndexNowEndpoint,
       {"http://a.org/a b"},
       "",
       "This is not a web address (http:// or https://): http://a.org/a b"},
      {"abcdefgh",
       "",
       kSharedIndexNowEndpoint,
       {"http://a.org/", "http://b.org/x"},
       "",
       "Every URL must be on a.org: http://b.org/x"},
      {"abcdefgh",
       "http://b.org/k.txt",
       kSharedIndexNowEndpoint,
       {},
       "http://a.org/",
       "The key location must be a web address on a.org."},
      {"abcdefgh",
       "",
       "mailto:x",
       {},
       "http://a.org/",
       "The endpoint must be a web address (http:// or https://) of at most 127 characters."},
  };
  for (const auto &test : cases) {
    IndexNowSettings settings = withKey(test.key);
    settings.keyLocation = test.keyLocation;
    settings.endpoint = test.endpoint;
    settings.urls = test.urls;
    IndexNowSubmission submission;
    // Each case passes the earlier checks and breaks one more, so the sentence returned names the
    // first failing rule. The rules are: a key of 8 to 128 letters, digits or dashes; a non-empty
    // list; web addresses without blanks; one host for every URL and for the key location; and an
    // http(s) endpoint.
    EXPECT_EQ(checkIndexNow(settings, test.site, submission), test.problem) << test.key;
  }
  IndexNowSettings many = withKey("abcdefgh");
  // One URL past the limit; the expected sentence names 10000.
  many.urls.assign(kMaxIndexNowUrls + 1, "http://a.org/");
  IndexNowSubmission submission;
  EXPECT_EQ(checkIndexNow(many, "", submission), "At most 10000 URLs can be sent at once.");
}
