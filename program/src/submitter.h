// The fifteen submitters: one routine driven by the engine table.
#ifndef VORLIX_SUBMITTER_H
#define VORLIX_SUBMITTER_H

#include <cstddef>
#include <vector>

#include "engines.h"
#include "outside_world.h"
#include "session_view.h"
#include "site_form.h"

namespace vorlix {

// Whether the engine is taken in this session: its send flag is on and its
// address is not empty (LinkMonster goes with an empty address too).
bool engineTaken(const SiteForm &form, int engine);

// Runs the submitter of `engine`: 0 when the engine was handled (answered or
// not), 1 when not even the no-answer page could be produced.
int submit(int engine, SiteForm &form, const OutsideWorld &world, const SessionView &view);

// The steps every submitter shares, the IndexNow one too.
// Takes over a page block of the library: copies its `length` bytes and frees it.
std::vector<char> takePage(void *block, size_t length);
// Appends the page to the transcript and, in verbose mode, logs its text.
void extractText(std::vector<char> &page, const SiteForm &form);
// A host that sends no HTTP answer at all has not taken the registration.
bool answeredRequest(const void *block);
// Reads noanswer.htm into `page`; when it cannot, says so in log and report
// and gives false.
bool takeNoAnswerPage(std::vector<char> &page);

// Copies empty.htm to the engine's skip page; false when empty.htm cannot be read.
bool writeSkipPage(int engine);

}  // namespace vorlix

#endif
