// What the sending dialog does with the thread's two messages, on the
// user-interface thread: 666 offers the Information Viewer, 667 offers the
// result of the session.
#ifndef VORLIX_SESSION_MESSAGES_H
#define VORLIX_SESSION_MESSAGES_H

#include <windows.h>

#include <functional>

namespace vorlix {

// Asks whether to open the Information Viewer when the session fetched new
// information files, opens it on Yes, and forgets the count.
void answerNewInfoFiles(HWND dialog, const std::function<void()> &openViewer);
// Asks whether to show the result and opens index.htm on OK.
void answerSessionDone(HWND dialog, const std::function<void(const char *name)> &openPage);

}  // namespace vorlix

#endif
