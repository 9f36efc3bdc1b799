/*
 * Builds the session report as HTML in one fixed-capacity buffer that every function here shares.
 * startReport clears it and writes the head and the date, client and URL lines. Each engine's
 * entry is then opened by reportEntryHead, filled by reportText and closed by reportEntryTail, and
 * endReport adds the closing piece and writes the buffer to report.htm. Nothing here checks that
 * order. reportContent copies out whatever the buffer holds at any moment.
 */
#include "report.h"

#include <vrx32.h>

#include <cstdio>
#include <cstring>

#include "bounded_text.h"
#include "program_dir.h"

namespace vorlix {

namespace {

constexpr char kHead[] =
    "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 3.2//EN\"><HTML><HEAD>   <TITLE>VORLIX! report page</TITLE>   "
    "<META NAME=\"Author\" CONTENT=\"Zeph Arden\"><META NAME=\"GENERATOR\" CONTENT=\"VORLIX\"></HEAD>"
    "<BODY TEXT=\"#FFFF00\" BGCOLOR=\"#000000\" LINK=\"#FFFFFF\" VLINK=\"#000000\" ALINK=\"#000000\">"
    "<CENTER><P><IMG SRC=\"vorlix.JPG\" HEIGHT=149 WIDTH=317></P></CENTER><CENTER><P>SESSION&nbsp;REPORT</P>"
    "</CENTER><UL><P><IMG SRC=\"Line.jpg\" HEIGHT=15 WIDTH=781></A></P>";
constexpr char kEntryTail[] = "<IMG SRC=\"Line2.jpg\" HEIGHT=15 WIDTH=781></A></P>";
constexpr char kEnd[] = "<P>&nbsp;</P></UL></BODY></HTML>";

BoundedText report(kReportCapacity);

void appendLine(const char *label, const char *value) {
  report.append(label);
  report.append(value);
  report.append("</P>");
}

}  // namespace

void startReport(const SiteForm &form, const SYSTEMTIME &now) {
  report.clear();
  report.append(kHead);
  char stamp[64];
  // Each field is reduced modulo 100 so that it fits the two-digit %02u slot; a four-digit year
  // keeps only its last two digits.
  std::snprintf(stamp, sizeof stamp, "%02u/%02u/%02u   -   %02u:%02u:%02u", now.wMonth % 100u, now.wDay % 100u,
                now.wYear % 100u, now.wHour % 100u, now.wMinute % 100u, now.wSecond % 100u);
  appendLine("<P>DATE/TIME :", stamp);
  appendLine("<P>CLIENT&nbsp;:", fieldText(form, field::company).c_str());
  appendLine("<P>URL&nbsp;:", fieldText(form, field::url).c_str());
}

void reportEntryHead(const char *image) {
  report.append("<P><IMG SRC=\"");
  report.append(image);
  report.append("\" HEIGHT=60 WIDTH=128>");
}

void reportText(const char *text) { report.append(text); }

void reportEntryTail() { report.append(kEntryTail); }

void endReport() {
  report.append(kEnd);
  // The whole buffer goes out in one block write, with its size narrowed to the int that the
  // library call takes.
  VRXBsave(programFile("report.htm").c_str(), report.data(), static_cast<int>(report.size()));
}

std::string reportContent() { return std::string(report.data(), report.size()); }

}  // namespace vorlix
