// Shared by the common dialogs: the thread's extended error and the agent's
// transcript entry for each dialog shown.
#ifndef WINLAYER_COMDLG32_COMDLG_H
#define WINLAYER_COMDLG32_COMDLG_H

#include <commdlg.h>
#include <winlayer/agent.h>

#include <string>

namespace winlayer::comdlg {

// Sets what CommDlgExtendedError reports; every dialog starts with 0.
void setExtendedError(DWORD code);

// Fails a dialog with an extended error code.
inline BOOL fail(DWORD code) {
  setExtendedError(code);
  return FALSE;
}

// Writes the dialog's transcript entry; `answer` is "Cancel" when cancelled.
inline void recordDialog(const char *kind, const std::string &caption, const std::string &shown,
                         const std::string &answer) {
  agent::record({kind, caption, shown, answer});
}

}  // namespace winlayer::comdlg

#endif
