// The stand-in's IndexNow endpoint judges bodies as the search engines do,
// with its own root as the site that must hold the key file.
#include <standin_indexnow.h>
#include <testsupport/files.h>

#include <gtest/gtest.h>

#include <string>

using testsupport::writeFile;

// The site folder holds the right key file and a decoy. A key or a keyLocation that does not lead
// to a matching file gets 403, and so does a path with "..". A too-short key, or a host or
// keyLocation on another site, gets 422. Bodies that are malformed, or whose urlList is empty or
// missing, get 400.
TEST(StandinIndexNow, JudgesBodiesLikeTheSearchEngines) {
  testsupport::TempDir site;
  // The file holds the key followed by CRLF, and the first case expects 200, so the trailing line
  // ending does not stop the match.
  writeFile(site.file("abcd-1234.txt"), "abcd-1234\r\n");
  writeFile(site.file("other.txt"), "not-this-key");
  // Shared URL list: one http URL, and one https URL with an upper-case host and an escaped quote
  // in its query. The 200 cases show that neither causes rejection.
  const std::string tail = ",\"urlList\":[\"http://a.org/x\",\"https://A.ORG/y?q=\\\"1\\\"\"]}";
  const struct {
    std::string body;
    int status;
  } cases[] = {
      {"{\"host\":\"a.org\",\"key\":\"abcd-1234\"" + tail, 200},
      {"{\"host\":\"a.org\",\"key\":\"abcd-1234\",\"keyLocation\":\"http://a.org/abcd-1234.txt\"" + tail, 200},
      {"{\"host\":\"a.org\",\"key\":\"abcd-1234\",\"keyLocation\":\"http://a.org/other.txt\"" + tail, 403},
      {"{\"host\":\"a.org\",\"key\":\"abcd-9999\"" + tail, 403},
      {"{\"host\":\"a.org\",\"key\":\"abcd-1234\",\"keyLocation\":\"http://a.org/../abcd-1234.txt\"" + tail, 403},
      {"{\"host\":\"a.org\",\"key\":\"abc\"" + tail, 422},
      {"{\"host\":\"b.org\",\"key\":\"abcd-1234\"" + tail, 422},
      {"{\"host\":\"a.org\",\"key\":\"abcd-1234\",\"keyLocation\":\"http://b.org/abcd-1234.txt\"" + tail, 422},
      {"{\"host\":\"a.org\",\"key\":\"abcd-1234\",\"urlList\":[]}", 400},
      {"{\"host\":\"a.org\",\"key\":\"abcd-1234\"}", 400},
      {"{\"host\":\"a.org\",\"key\":\"abcd-1234\"" + tail + "x", 400},
      {"{\"host\":\"a.org\",\"key\":\"abcd-1234\",\"urlList\":[\"http://a.org/\\q\"]}", 400},
      {"[]", 400},
      {"", 400},
  };
  // Each failure message carries the body, so a failing case names itself.
  for (const auto &test : cases)
    EXPECT_EQ(standin::judgeIndexNow(test.body, site.path()).status, test.status) << test.body;
}
