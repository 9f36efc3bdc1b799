/*
 * Sends one engine's registration. It builds each request from the engine table and the site form
 * into a shared work buffer and posts it through the library. It keeps the final answer page, or
 * the no-answer page, under the engine's answer name, and records the outcome in the log, the
 * report and the transcript. The same buffer then receives the page's extracted text, so every
 * call shares it.
 */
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
constexpr char kNotEnoughMemory[] = "Internal Error :Not enough memory\r\n";

// The request is built here and then holds the page's text; the library
// cuts it in place, so it is a buffer of the program's own.
char workBuffer[kWorkBufferSize];

void putRequest(const std::string &request) {
  std::memset(workBuffer, 0, sizeof workBuffer);
  // Zeroing the buffer first and copying at most size-1 bytes leaves the request NUL-terminated; a
  // longer request is cut at 31999 bytes.
  std::memcpy(workBuffer, request.data(), std::min(request.size(), sizeof workBuffer - 1));
}

}  // namespace

std::vector<char> takePage(void *block, size_t length) {
  // The copy is made before GlobalFree, so the vector owns the bytes and the block must not be
  // used afterwards.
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
  // A null block, or a status of 0 with no positive size, counts as no answer; a block with a
  // status code but an empty body counts as answered.
  return block != nullptr && !(VRXInternetStatusCode == 0 && VRXInternetFileSize <= 0);
}

bool takeNoAnswerPage(std::vector<char> &page) {
  if (readWholeFile(programFile("noanswer.htm"), page)) return true;
  reportText(kNotEnoughMemory);
  logText(kNotEnoughMemory);
  return false;
}

bool engineTaken(const SiteForm &form, int engine) {
  const Engine &entry = kEngines[engine];
  // Only a flag of exactly 1 counts; any other byte value leaves the engine out.
  if (flag(form, entry.sendFlag) != 1) return false;
  return engine == kLinkMonster || !fieldText(form, *entry.urlField).empty();
}

int submit(int engine, SiteForm &form, const OutsideWorld &world, const SessionView &view) {
  const Submission &submission = kEngines[engine].submission;
  const char *host = world.engineHosts[engine].c_str();
  if (view.showLogo) view.showLogo(submission.logo);
  logText("\r\n");
  logText(kLogSeparator);
  logText(submission.logName);

  if (engine == kLinkStar) correctLinkstarCategories(form);
  // Every step but the last is posted only for its effect; e.g. with three requests, steps 0 and 1
  // are posted and freed and only step 2's answer is kept.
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
    // A negative library size is treated as an empty page.
    page = takePage(block, static_cast<size_t>(VRXInternetFileSize > 0 ? VRXInternetFileSize : 0));
    if (engine == kLinkStar) VRXBsave("linkstar.htm", page.data(), static_cast<int>(page.size()));
    reportText("Your registration has been sent correctly\r\n");
  } else {
    if (block != nullptr) GlobalFree(block);
    logText("This site does not answer");
    reportText("This site does not answer\r\n");
    // The no-answer page stands in as the engine's answer page; only when it cannot be read does
    // the engine end with 1.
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
  VRXBsave(programFile(kEngines[engine].submission.skipPage).c_str(), empty.data(), static_cast<int>(empty.size()));
  return true;
}

}  // namespace vorlix
