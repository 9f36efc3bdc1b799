// The session report: an HTML page built while the session runs and saved
// as report.htm in the program directory at its normal end.
#ifndef VORLIX_REPORT_H
#define VORLIX_REPORT_H

#include <windows.h>

#include <string>

#include "site_form.h"

namespace vorlix {

constexpr size_t kReportCapacity = 40000;

// Starts a new report: the fixed head, the DATE/TIME line of `now`, the
// client and the URL of the form.
void startReport(const SiteForm &form, const SYSTEMTIME &now);
// The engine's picture that opens its entry.
void reportEntryHead(const char *image);
// Plain text of an entry (outcome, status text).
void reportText(const char *text);
// The rule that closes an entry.
void reportEntryTail();
// Appends the end piece and saves the report as report.htm.
void endReport();

std::string reportContent();

}  // namespace vorlix

#endif
