// The sending session: on SEND a worker thread checks the connection,
// refreshes the maker-site data and submits the site to each selected engine
// in order, writing the log, the answer pages and the report.
#ifndef VORLIX_SENDING_SESSION_H
#define VORLIX_SENDING_SESSION_H

#include "outside_world.h"
#include "session_view.h"
#include "site_form.h"

namespace vorlix {

// How the last session ended.
enum class SessionEnd {
  none,       // no session has ended yet
  completed,  // the report was written and the dialog told
  failed,     // ended early: connection, URL or configuration failure, or a missing page
  canceled,   // STOP between engines
};

// The form, the outside world and the view that the next sessions use.
void setupSession(SiteForm *form, const OutsideWorld &world, SessionView view);

// The maker site that answered the connection check of the last session.
int lastMakerSiteIndex();
// How many sessions SEND has started so far.
int sessionsStarted();
// 1 while a session runs.
bool sending();
// SEND: refuses with a warning while a session runs; otherwise empties the
// log, logs the initialisation, closes old handles and starts the thread.
// Returns false when it refused.
bool pressSend();
// STOP: closes the three handles and clears the sending flag.
void pressStop();
// STOP, then waits until the sending thread has left: whoever ends the
// session (STOP, closing the dialog or the program, a watchdog) calls it
// before anything the thread uses (the form, the dialog) goes away.
void stopSession();
// Waits up to `timeoutMs` (real time) for the running session to end.
bool waitForSessionEnd(int timeoutMs);
SessionEnd lastSessionEnd();

// The information files that the last session found new; the dialog
// forgets the count once it has offered the viewer.
int newInformationFileCount();
void resetNewInformationFileCount();

// Logs a text through the view (log buffer, transcript and control).
void logText(const char *text);

}  // namespace vorlix

#endif
