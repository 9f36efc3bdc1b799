// The IndexNow submitter: one POST after the fifteen directories when its
// settings switch it on, logged and reported in the same way as theirs.
#ifndef VORLIX_INDEXNOW_SUBMITTER_H
#define VORLIX_INDEXNOW_SUBMITTER_H

#include "indexnow_settings.h"
#include "session_view.h"
#include "site_form.h"

namespace vorlix {

constexpr const char *kIndexNowAnswerPage = "indexnow.htm";
constexpr const char *kIndexNowReportImage = "indexnow.JPG";

// What the log and the report say after the status code of the answer.
const char *indexNowMeaning(int status);

// Sends the form's pages as the settings say: 0 when handled (answered, not
// answered or refused before sending), 1 when not even the no-answer page
// could be produced.
int submitIndexNow(const IndexNowSettings &settings, const SiteForm &form, const SessionView &view);

}  // namespace vorlix

#endif
