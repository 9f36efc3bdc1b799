// The reports of the internet functions, as the open console shows them.
#include <gtest/gtest.h>
#include <testsupport/http_server.h>
#include <vrx32.h>
#include <winlayer/agent.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using testsupport::HttpAnswer;
using testsupport::HttpServer;

namespace {

using Report = std::pair<std::string, std::string>;  // function label, message

// Returns the text after the first `start` found at or past `from`, up to the next `end`. A
// missing `start` gives an empty string; a missing `end` makes the length npos minus the position,
// so substr keeps the rest of the text. For "in Function : F\r\n" with those two markers the
// result is "F".
std::string between(const std::string &text, std::size_t from, const std::string &start, const std::string &end) {
  std::size_t at = text.find(start, from);
  if (at == std::string::npos) return "";
  at += start.size();
  return text.substr(at, text.find(end, at) - at);
}

// The label and message of every report in the console after its banner;
// each report must name the internet module.
std::vector<Report> consoleReports() {
  // The console text comes from control 1002 of the console window into a 40000-byte buffer, so at
  // most 39999 characters are seen.
  char text[40000] = "";
  GetDlgItemTextA(FindWindowA(nullptr, "VRX Error Messages"), 1002, text, sizeof text);
  std::string all = text;
  std::vector<Report> reports;
  const std::string head = "\r\n\r\nError : ";
  // Searching again from at + 1 finds each banner once. Each report's fields are the first matches
  // after its own banner.
  for (std::size_t at = all.find(head); at != std::string::npos; at = all.find(head, at + 1)) {
    EXPECT_EQ(between(all, at, "Source file  :", ","), "System/Internet");
    reports.emplace_back(between(all, at, "in Function : ", "\r\n"), between(all, at, "VRX Message:", "\r\n\r\nError"));
  }
  return reports;
}

// Builds an answer whose only piece is the given bytes, so a case can send a reply with no length
// header.
HttpAnswer raw(const std::string &bytes) {
  HttpAnswer answer;
  answer.pieces.push_back(bytes);
  return answer;
}

}  // namespace

TEST(InternetReports, EachFailureNamesItsStep) {
  struct Case {
    const char *name;
    std::function<void(HttpServer &)> run;
    std::vector<Report> reports;
  } cases[] = {
      {"fetch without length",
       [](HttpServer &server) {
         server.queue(HttpAnswer::reply(200, "OK", "body", false));
         VRXInternetReadFile(server.url("/").c_str());
       },
       {{"VRXInternetReadFile", "QueryInfo Failed. Just get 5k."}}},
      {"fetch of length 0",
       [](HttpServer &server) {
         server.queue(HttpAnswer::reply(200, "OK", ""));
         VRXInternetReadFile(server.url("/").c_str());
       },
       {{"VRXInternetReadFile", "QueryInfo Failed."}}},
      {"fetch that cannot be sent",
       [](HttpServer &) {
         // Nothing is served on an unused loopback port, so the request cannot be sent.
         std::string url = "http://127.0.0.1:" + std::to_string(testsupport::unusedLoopbackPort()) + "/";
         VRXInternetReadFile(url.c_str());
       },
       {{"BAD REQUEST", "bad"}}},
      {"CGI request without length",
       [](HttpServer &server) {
         server.queue(raw("HTTP/1.0 200 OK\r\n\r\nthanks"));
         char query[] = "/add?a=1";
         GlobalFree(VRXInternetCGIPost(server.host().c_str(), query, 1));
       },
       {{"VRXInternetCGIPost", "Error HttpQueryInfo"}, {"VRXInternetReadFile", "QueryInfo Failed. Just get 5k."}}},
      {"close of a closed request",
       [](HttpServer &) {
         VRXhOpen = InternetOpenA("test", INTERNET_OPEN_TYPE_DIRECT, "", nullptr, 0);
         VRXhConnect = InternetConnectA(VRXhOpen, "127.0.0.1", 0, "", "", INTERNET_SERVICE_HTTP, 0, 0);
         // The open and connect handles are real while the request handle is null, so only the
         // close of the request is reported; the test then closes its own open handle.
         VRXhReq = nullptr;
         VRXInternetClose();
         InternetCloseHandle(VRXhOpen);
       },
       {{"VRXInternetClose", "CloseHandle on hReq"}}},
      {"credentials without a connection",
       [](HttpServer &) {
         // A null connection makes setting the password option fail.
         VRXhConnect = nullptr;
         VRXInternetSetPassword("user", "pw");
       },
       {{"VRXSetPassword", "InternetSetOption Failed 1"}}},
  };
  winlayer::agent::reset();
  VRXGInstance = VRXCurrentInstance = GetModuleHandleA(nullptr);
  for (const Case &test : cases) {
    // Each case gets its own server and a freshly opened console, and the console is closed after
    // every comparison, so the reports compared come only from that case.
    HttpServer server;
    VRXConsoleOpen();
    test.run(server);
    EXPECT_EQ(consoleReports(), test.reports) << test.name;
    VRXConsoleClose();
  }
}
