/*
 * Runs the IndexNow step of a session. It writes a header to the log, checks the settings against
 * the form's address, posts the JSON body and logs and reports the outcome. The answer page, or a
 * no-answer page when the site is silent, is saved under kIndexNowAnswerPage in the program
 * directory and handed to extractText with the form.
 */
#include "indexnow_submitter.h"

#include <vrx32.h>

#include <string>
#include <vector>

#include "indexnow_request.h"
#include "program_dir.h"
#include "report.h"
#include "sending_session.h"
#include "session_log.h"
#include "submitter.h"

namespace vorlix {

// Each text ends with CR LF because it goes straight into the log and the report; unlisted codes,
// such as 500, give "Unexpected answer".
const char *indexNowMeaning(int status) {
  switch (status) {
    case 200: return "Your registration has been sent correctly\r\n";
    case 202: return "Your registration has been received, the key will be checked later\r\n";
    case 400: return "Bad request: the search engines could not read it\r\n";
    case 403: return "Key not valid: the key file is missing at its location or does not hold the key\r\n";
    case 422: return "The URLs do not belong to the host, or the key does not match\r\n";
    case 429: return "Too many requests: please send again later\r\n";
    default: return "Unexpected answer\r\n";
  }
}

int submitIndexNow(const IndexNowSettings &settings, const SiteForm &form, const SessionView &view) {
  // showLogo is optional and is called only when set.
  if (view.showLogo) view.showLogo(0);
  logText("\r\n");
  logText(kLogSeparator);
  logText("INDEXNOW\r\n");

  IndexNowSubmission submission;
  const std::string problem = checkIndexNow(settings, text(form, field::url), submission);
  // A failed check is logged and reported but not sent, and it counts as handled, returning 0.
  if (!problem.empty()) {
    const std::string line = "Not sent: " + problem + "\r\n";
    logText(line.c_str());
    reportText(line.c_str());
    return 0;
  }
  const std::string body = indexNowBody(submission);
  logText("Sending info please wait...\r\n");
  void *block = VRXInternetPostData(submission.endpoint.c_str(), "application/json; charset=utf-8", body.data(),
                                    static_cast<int>(body.size()));

  const bool answered = answeredRequest(block);
  const std::string status = answered ? VRXInternetStatusText : "\r\n";
  std::vector<char> page;
  if (answered) {
    // A negative file size is taken as 0.
    page = takePage(block, static_cast<size_t>(VRXInternetFileSize > 0 ? VRXInternetFileSize : 0));
    logText(indexNowMeaning(VRXInternetStatusCode));
    reportText(indexNowMeaning(VRXInternetStatusCode));
  } else {
    if (block != nullptr) GlobalFree(block);
    // No line break here: the status logged below, a bare CR LF when there is no answer, ends this
    // line.
    logText("This site does not answer");
    reportText("This site does not answer\r\n");
    // Returns 1 only when not even a no-answer page can be produced; otherwise the page is saved
    // and read as usual.
    if (!takeNoAnswerPage(page)) return 1;
  }
  VRXBsave(programFile(kIndexNowAnswerPage).c_str(), page.data(), static_cast<int>(page.size()));
  logText(status.c_str());
  reportText(status.c_str());
  extractText(page, form);
  Sleep(1000);
  return 0;
}

}  // namespace vorlix
