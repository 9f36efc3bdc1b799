// The maker-site steps of a sending session: the usage counter, the
// configuration check with the newer-version offer, the information files
// and the warning of the week. They run on the sending thread.
#ifndef VORLIX_MAKER_SITE_H
#define VORLIX_MAKER_SITE_H

#include <cstddef>
#include <string>

#include "session_view.h"

namespace vorlix {

// Reads the counter URL and drops the answer.
void sendUsageCounter(const std::string &counterUrl);
// Up to five attempts at the configuration of maker site `siteIndex`; saves
// it as Config.src and reads it. False (after the busy-site lines) when all fail.
bool checkConfiguration(int siteIndex);
// Asks about a newer version when the configuration announces one, and
// downloads and saves it when the user agrees.
void offerNewerVersion(const SessionView &view);
// Fetches the information files from maker site `siteIndex`; returns how
// many were new (missing or empty here before).
int fetchInformationFiles(int siteIndex);
// The warning of the week as the dialog shows it.
std::string fetchWarningOfTheWeek();

// The most of a warning that is shown: a screenful a person reads.
constexpr size_t kWarningShownBytes = 4096;
// The text of a warning body: cut before the first byte after the first that
// is neither CR, LF nor in 31..127, and at kWarningShownBytes.
std::string warningText(const char *body, size_t length);
// True for a name the viewer shows (ending in ".txt") that cannot replace
// one of the program's own files.
bool isInformationFileName(const std::string &name);

}  // namespace vorlix

#endif
