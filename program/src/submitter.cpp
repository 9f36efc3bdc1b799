#include "submitter.h"

#include <vrx32.h>

#include <cstring>
#include <string>
#include <vector>

#include "page_text.h"
#include "program_dir.h"
#include "report.h"
#include "requests.h"
#include "sending_session.h"
#include "session_log.h"
#include "whole_file.h"

namespace vorlix {

namespace {

constexpr size_t kWorkBufferSize = 32000;
constexpr char kSendingInfo[] = "Sending info please wait...\r\n";
constexpr char kNotEnoughMemory[] = "Internal Error :Not enough memory\r\n";

enum { k555 = 0, kWebCrawler = 7, kBizWiz = 8, kLinkStar = 10, kLinkMonster = 14 };

// The request is built here and then holds the page's text; the library
// cuts it in place, so it is a buffer of the program's own.
char workBuffer[kWorkBufferSize];

void putRequest(const std::string &request) {
  std::memset(workBuffer, 0, sizeof workBuffer);
  std::memcpy(workBuffer, request.data(), std::min(request.size(), sizeof workBuffer - 1));
}

}  // namespace

std::vector<char> takePage(void *block, size_t length) {
  std::vector<char> page(static_cast<char *>(block), static_cast<char *>(block) + length);
  GlobalFree(block);
  return page;
}

void extractText(std::vector<char> &page, const SiteForm &form) {
  appendTranscript(page.data(), page.size());
  extractPageText(page.data(), page.size(), workBuffer, sizeof workBuffer);
  if (word(form, field::verbose) != 0) logText(workBuffer);
  workBuffer[0] = '\0';
}

bool answeredRequest(const void *block) {
  return block != nullptr && !(VRXInternetStatusCode == 0 && VRXInternetFileSize <= 0);
}

bool takeNoAnswerPage(std::vector<char> &page) {
  if (readWholeFile(programFile("noanswer.htm"), page)) return true;
  reportText(kNotEnoughMemory);
  logText(kNotEnoughMemory);
  return false;
}

const Submission kSubmissions[kEngineCount] = {
    {167, "555-1212\r\n", kSendingInfo, 0, "proc555.htm", "proc555.htm", "555-1212.JPG"},
    {103, "YAHOO\r\n", kSendingInfo, 0, "yahoo.htm", "yahoo.htm", "yahoo.JPG"},
    {114, "ALTAVISTA\r\n", kSendingInfo, 1, "altavista.htm", "altavista.htm", "altavista.JPG"},
    {106, "EXCITE\r\n", kSendingInfo, 1, "excite.htm", "excite.htm", "excite.JPG"},
    {108, "HOTBOT\r\n", nullptr, 0, "hotbot.htm", "hotbot.htm", "hotbot.JPG"},
    {110, "LYCOS\r\n", kSendingInfo, 1, "lycos.htm", "lycos.htm", "lycos.JPG"},
    {112, "OPEN TEXT\r\n", kSendingInfo, 0, "opentext.htm", "opentext.htm", "opentext.JPG"},
    {122, "WEBCRAWLER\r\n", kSendingInfo, 0, "webcrawler.htm", "webcrawler.htm", "webcrawler.JPG"},
    {133,
     "BIZWIZ\r\n\r\n---------------------------------------------------------------\r\nPULSE\r\n",
     kSendingInfo, 0, "bizwiz.htm", "bizwiz.htm", "bizwiz.JPG"},
    {137, "INFOSPACE\r\n", "Sending infos please wait...\r\n", 0, "infospace.htm", "infospace.htm", "infospace.JPG"},
    {140, "LINKSTAR\r\n", kSendingInfo, 0, "linkstar.htm", "linkstar.htm", "linkstar.JPG"},
    {207, "INFOSEEK ULTRA (beta)\r\n", nullptr, 0, "infoseekultra.htm", "infoseek.htm", "infoseek.JPG"},
    {141, "MALLPARK\r\n", kSendingInfo, 0, "mallpark.htm", "mallpark.htm", "mallpark.JPG"},
    {138, "INFOHIWAY\r\n", kSendingInfo, 0, "infohiway.htm", "infohiway.htm", "infohiway.JPG"},
    {333, "LINK MONSTER\r\n", kSendingInfo, 0, "linkmonster.htm", "linkmonster.htm", "Linkmonster.JPG"},
};

bool engineTaken(const SiteForm &form, int engine) {
  const Engine &entry = kEngines[engine];
  if (flag(form, entry.sendFlag) != 1) return false;
  return engine == kLinkMonster || !fieldText(form, *entry.urlField).empty();
}

int submit(int engine, SiteForm &form, const OutsideWorld &world, const SessionView &view) {
  const Submission &submission = kSubmissions[engine];
  const char *host = world.engineHosts[engine].c_str();
  if (view.showLogo) view.showLogo(submission.logo);
  logText("\r\n");
  logText(kLogSeparator);
  logText(submission.logName);

  if (engine == kLinkStar) correctLinkstarCategories(form);
  const int lastStep = requestCount(engine) - 1;
  // 555-1212 wants two requests first; their answers are not kept.
  for (int step = 0; step < lastStep; ++step) {
    putRequest(buildRequest(engine, step, form, world.addresses));
    if (void *discarded = VRXInternetCGIPost(host, workBuffer, submission.encoding)) GlobalFree(discarded);
  }
  putRequest(buildRequest(engine, lastStep, form, world.addresses));
  if (submission.sendingLine != nullptr) logText(submission.sendingLine);
  void *block = VRXInternetCGIPost(host, workBuffer, submission.encoding);

  const bool answered = answeredRequest(block);
  const std::string status = answered ? VRXInternetStatusText : "\r\n";
  if (engine == kWebCrawler) logText(status.c_str());

  std::vector<char> page;
  if (answered) {
    page = takePage(block, static_cast<size_t>(VRXInternetFileSize > 0 ? VRXInternetFileSize : 0));
    if (engine == kLinkStar) VRXBsave("linkstar.htm", page.data(), static_cast<int>(page.size()));
    reportText("Your registration has been sent correctly\r\n");
  } else {
    if (block != nullptr) GlobalFree(block);
    logText("This site does not answer");
    reportText("This site does not answer\r\n");
    if (!takeNoAnswerPage(page)) return 1;
  }
  VRXBsave(programFile(submission.answerPage).c_str(), page.data(), static_cast<int>(page.size()));
  logText(status.c_str());
  reportText(status.c_str());
  if (engine == kBizWiz) logText(status.c_str());
  extractText(page, form);
  if (engine == kBizWiz) extractText(page, form);
  Sleep(1000);
  return 0;
}

bool writeSkipPage(int engine) {
  std::vector<char> empty;
  if (!readWholeFile(programFile("empty.htm"), empty)) return false;
  VRXBsave(programFile(kSubmissions[engine].skipPage).c_str(), empty.data(), static_cast<int>(empty.size()));
  return true;
}

}  // namespace vorlix
