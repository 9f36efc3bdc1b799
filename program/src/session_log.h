// The sending log and the HTML transcript. The log belongs to one session
// (emptied by SEND); the transcript gathers every log line and every answer
// page for the life of the program.
#ifndef VORLIX_SESSION_LOG_H
#define VORLIX_SESSION_LOG_H

#include <cstddef>
#include <functional>
#include <string>

namespace vorlix {

constexpr size_t kLogCapacity = 200000;
constexpr size_t kTranscriptCapacity = 200000;
// The line between the steps of a session: 63 hyphens.
constexpr char kLogSeparator[] = "---------------------------------------------------------------\r\n";

// Empties the log; the transcript keeps what it holds.
void clearLog();
// Appends a log text as given and its FONT-wrapped copy to the transcript.
// A text that no longer fits whole is not appended.
void appendLog(const char *text);
// Appends raw page bytes (up to their first NUL) to the transcript.
void appendTranscript(const char *text, size_t length);

// Copies of the buffers' contents.
std::string logText();
std::string transcriptText();
// The log as a zero-terminated string; stays valid until the next append.
const char *logBuffer();

// Called with every text that reached the log (the headless command line
// prints them as they come); an empty function removes it.
void setLogListener(std::function<void(const char *)> listener);

// Writes the transcript as transcript.htm in the program directory.
void saveTranscript();

}  // namespace vorlix

#endif
