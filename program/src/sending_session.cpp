/*
 * Runs a sending session on a worker thread and lets the dialog start it, stop it and wait for it.
 * setupSession must come first, storing the form, outside world and view that the thread reads.
 * pressSend then starts runSession, which opens the internet handles and finds a maker site that
 * answers. It checks the user's page, fetches the maker-site files, submits to each chosen engine
 * in turn and writes the report and transcript. The thread and the dialog share the global handles
 * and an atomic sending flag that STOP clears. Each session's end is recorded under a mutex and
 * announced through a condition variable that waitForSessionEnd and stopSession wait on.
 */
#include "sending_session.h"

#include <process.h>
#include <vrx32.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "configuration.h"
#include "indexnow_submitter.h"
#include "maker_site.h"
#include "options.h"
#include "report.h"
#include "session_log.h"
#include "submitter.h"

namespace vorlix {

namespace {

constexpr unsigned kThreadStackSize = 3000;

SiteForm *form = nullptr;
OutsideWorld world;
SessionView view;

// The sending flag: set by the thread as its first act, cleared by STOP and
// by every way out of the thread.
std::atomic<int> sendingFlag{0};
// The maker site that took the connection check; checkConfiguration and fetchInformationFiles are
// given this index.
std::atomic<int> makerSiteIndex{0};
std::atomic<int> newInfoFiles{0};
std::atomic<int> startedSessions{0};

// endGuard protects threadRunning and ending. pressSend sets threadRunning before the thread
// exists and finish clears it, so SEND can still see a thread that has dropped the flag but not
// yet left.
std::mutex endGuard;
std::condition_variable endChanged;
bool threadRunning = false;
SessionEnd ending = SessionEnd::none;

// STOP calls this from the dialog thread, and the worker calls it at every end.
void closeHandles() {
  InternetCloseHandle(VRXhReq);
  InternetCloseHandle(VRXhConnect);
  InternetCloseHandle(VRXhOpen);
}

// The flag drops before the lock is taken. The end is then published and every waiter woken, after
// which pressSend accepts SEND again.
void finish(SessionEnd how) {
  sendingFlag = 0;
  std::lock_guard<std::mutex> lock(endGuard);
  ending = how;
  threadRunning = false;
  endChanged.notify_all();
}

// Ends a session that stopped before it wrote a report: the handles close
// and the sending flag drops.
void endEarly(SessionEnd how) {
  sendingFlag = 0;
  closeHandles();
  finish(how);
}

// STOP during the maker-site steps ends the session before its next request:
// those steps open sessions of their own, which STOP cannot reach.
bool stoppedMeanwhile() {
  if (sendingFlag != 0) return false;
  endEarly(SessionEnd::canceled);
  return true;
}

// Connects to the maker sites in turn until one takes a request for its root.
bool checkConnection() {
  const Configuration &config = configuration();
  const char *failure = "Internet Connect : Failed\r\n";
  // Sites are tried in stored order. A site that fails at connect, open or send has its handles
  // closed before the next one is tried, and on success both handles stay open in the globals.
  // With no stored sites the loop never runs, and the initial failure text is logged.
  for (int site = 0; site < config.storedSites(); ++site) {
    makerSiteIndex = site;
    VRXhConnect = InternetConnectA(VRXhOpen, config.sites[site], INTERNET_INVALID_PORT_NUMBER, "", "",
                                   INTERNET_SERVICE_HTTP, 0, 0);
    if (VRXhConnect == nullptr) {
      failure = "Internet Connect : Failed\r\n";
      continue;
    }
    logText("Internet Connect : OK\r\n");
    Sleep(500);
    VRXhReq = HttpOpenRequestA(VRXhConnect, "GET", "/", "HTTP/1.0", nullptr, nullptr,
                               INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0);
    if (VRXhReq == nullptr) {
      failure = "Http opening request : Failed\r\n";
      InternetCloseHandle(VRXhConnect);
      continue;
    }
    logText("Http opening request : OK\r\n");
    const BOOL sent = HttpSendRequestA(VRXhReq, nullptr, 0, nullptr, 0);
    Sleep(2000);
    if (sent) return true;
    failure = "Http sending request : Failed\r\n";
    InternetCloseHandle(VRXhReq);
    InternetCloseHandle(VRXhConnect);
  }
  logText(failure);
  return false;
}

void runSession() {
  // Set before anything else, so that STOP, which only clears the flag, shows up at every later
  // check.
  sendingFlag = 1;
  newInfoFiles = 0;
  SYSTEMTIME now;
  GetLocalTime(&now);
  startReport(*form, now);

  logText("Connection to your Provider\r\n");
  Sleep(500);
  VRXhOpen = InternetOpenA("VORLIX", INTERNET_OPEN_TYPE_DIRECT, "", nullptr, 0);
  if (VRXhOpen == nullptr) {
    logText("Internet Open : Failed\r\n");
    Sleep(1000);
    // Failures before the engine loop leave through endEarly. No report file is written, although
    // startReport has already filled the buffer.
    return endEarly(SessionEnd::failed);
  }
  logText("Internet Open : OK\r\n");
  Sleep(500);
  makerSiteIndex = 0;
  VRXInternetOptions();
  if (!checkConnection()) {
    Sleep(1000);
    return endEarly(SessionEnd::failed);
  }
  logText("Http sending request : OK\r\n");
  Sleep(500);
  if (stoppedMeanwhile()) return;
  VRXhInternet = nullptr;
  sendUsageCounter(world.counterUrl);

  if (!programOptions().bypassUrlCheck()) {
    logText("Attempt to fetch your page....\r\n");
    Sleep(500);
    // With no download callback the page counts as unreadable and the session fails.
    void *page = view.download ? view.download(text(*form, field::url)) : nullptr;
    if (page == nullptr) {
      logText("Cannot read your URL :please check your address please and send again\r\n");
      Sleep(1000);
      return endEarly(SessionEnd::failed);
    }
    logText("Ok.\r\n\r\n");
    // The page serves only to show that the URL can be read, so its memory is freed at once.
    GlobalFree(page);
  }

  if (stoppedMeanwhile()) return;
  if (!checkConfiguration(makerSiteIndex)) {
    Sleep(1000);
    return endEarly(SessionEnd::failed);
  }
  if (stoppedMeanwhile()) return;
  offerNewerVersion(view);
  newInfoFiles = fetchInformationFiles(makerSiteIndex);
  if (newInfoFiles > 0 && view.post) view.post(kNewInfoFilesMessage);
  if (stoppedMeanwhile()) return;
  const std::string warning = fetchWarningOfTheWeek();
  if (view.showWarning) view.showWarning(warning.c_str());

  logText("Entering auto registration process\r\n\r\n");
  logText(kLogSeparator);
  bool cutShort = false;
  // Engines run in kEngines order. A nonzero result from submit, or a STOP during it, ends the
  // loop and leaves that entry without its closing rule. An engine that was not chosen gets a skip
  // page instead of a report entry.
  for (int engine = 0; engine < kEngineCount && !cutShort; ++engine) {
    if (sendingFlag == 0) {
      logText("Operation Canceled\r\n");
      return endEarly(SessionEnd::canceled);
    }
    if (engineTaken(*form, engine)) {
      reportEntryHead(kEngines[engine].submission.reportImage);
      cutShort = submit(engine, *form, world, view) != 0 || sendingFlag == 0;
      if (!cutShort) reportEntryTail();
    } else if (!writeSkipPage(engine)) {
      logText("Internal Error :Not enough memory\r\n");
      return endEarly(SessionEnd::failed);
    }
  }
  // The opt-in IndexNow step comes last, so the fifteen run as they always did.
  const IndexNowSettings indexNow = readIndexNowSettings();
  // IndexNow runs only when every engine finished and the settings enable it. Its entry is closed
  // only when submitIndexNow returns 0 with the flag still set.
  if (!cutShort && indexNow.enabled) {
    if (sendingFlag == 0) {
      logText("Operation Canceled\r\n");
      return endEarly(SessionEnd::canceled);
    }
    reportEntryHead(kIndexNowReportImage);
    if (submitIndexNow(indexNow, *form, view) == 0 && sendingFlag != 0) reportEntryTail();
  }

  // Reached after a full run or a cut-short one alike. The report and transcript are saved and the
  // done message is posted before the end is published as completed.
  endReport();
  saveTranscript();
  closeHandles();
  if (view.post) view.post(kSessionDoneMessage);
  finish(SessionEnd::completed);
}

void sendingThread(void *) { runSession(); }

}  // namespace

void setupSession(SiteForm *sessionForm, const OutsideWorld &outside, SessionView sessionView) {
  form = sessionForm;
  world = outside;
  view = std::move(sessionView);
}

int newInformationFileCount() { return newInfoFiles; }
void resetNewInformationFileCount() { newInfoFiles = 0; }

int lastMakerSiteIndex() { return makerSiteIndex; }

int sessionsStarted() { return startedSessions; }

bool sending() { return sendingFlag != 0; }

void logText(const char *text) {
  appendLog(text);
  if (view.showLog) view.showLog(text);
}

bool pressSend() {
  // A stopped thread may still be on its way out; two sessions must never
  // share the buffers.
  bool busy;
  {
    std::lock_guard<std::mutex> lock(endGuard);
    busy = threadRunning;
  }
  if (sendingFlag != 0 || busy) {
    MessageBoxA(view.dialog, "You can't use this button while sending.", "Warning", MB_ICONWARNING);
    return false;
  }
  clearLog();
  if (view.showLogo) view.showLogo(0);
  logText("VORLIX!  Initialization.\r\n");
  Sleep(1000);
  logText("Ok.\r\n\r\n");
  // Handles left from an earlier session are closed before the new thread opens its own.
  closeHandles();
  {
    // Set before the thread starts, so a second SEND or a wait in the gap already sees the
    // session. If _beginthread fails, finish undoes this and records a failed end.
    std::lock_guard<std::mutex> lock(endGuard);
    threadRunning = true;
  }
  ++startedSessions;
  if (_beginthread(sendingThread, kThreadStackSize, nullptr) == static_cast<uintptr_t>(-1)) finish(SessionEnd::failed);
  return true;
}

void pressStop() {
  // The handles close before the flag drops, and the worker sees the flag only at its next check.
  closeHandles();
  sendingFlag = 0;
}

void stopSession() {
  pressStop();
  // Waits in one-second slices, with no overall limit, until the thread has called finish.
  while (!waitForSessionEnd(1000)) {
  }
}

bool waitForSessionEnd(int timeoutMs) {
  std::unique_lock<std::mutex> lock(endGuard);
  // The predicate is checked before any wait, so this returns true at once when no thread is
  // running.
  return endChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [] { return !threadRunning; });
}

SessionEnd lastSessionEnd() {
  std::lock_guard<std::mutex> lock(endGuard);
  return ending;
}

}  // namespace vorlix
