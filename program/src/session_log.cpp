/*
 * Keeps the session log and an HTML transcript in two fixed-capacity buffers guarded by one mutex.
 * Each logged text goes into the log whole and into the transcript wrapped in font tags, but only
 * when the wrapped form fits. appendTranscript adds raw text, and saveTranscript writes the
 * transcript to transcript.htm. A listener, when set, receives each logged text after the lock is
 * released.
 */
#include "session_log.h"

#include <vrx32.h>

#include <cstring>
#include <functional>
#include <mutex>

#include "bounded_text.h"
#include "program_dir.h"

namespace vorlix {

namespace {

constexpr char kFontOpen[] = "<FONT SIZE=-1>";
constexpr char kFontClose[] = "<FONT>";

std::mutex guard;
BoundedText sessionLog(kLogCapacity);
BoundedText transcript(kTranscriptCapacity);
std::function<void(const char *)> listener;

}  // namespace

void clearLog() {
  std::lock_guard<std::mutex> lock(guard);
  sessionLog.clear();
}

void appendLog(const char *text) {
  if (text == nullptr) return;
  const size_t length = std::strlen(text);
  std::function<void(const char *)> notify;
  {
    std::lock_guard<std::mutex> lock(guard);
    sessionLog.append(text, length);
    // Fourteen tag characters, plus the text, plus six more. If the total does not fit, the text
    // is left out of the transcript entirely rather than split.
    const size_t wrapped = sizeof kFontOpen - 1 + length + sizeof kFontClose - 1;
    if (transcript.fits(wrapped)) {
      transcript.append(kFontOpen, sizeof kFontOpen - 1);
      transcript.append(text, length);
      transcript.append(kFontClose, sizeof kFontClose - 1);
    }
    // The listener is copied under the lock and called after it is released, so it can read or
    // append to the log without blocking on the same mutex.
    notify = listener;
  }
  if (notify) notify(text);
}

void appendTranscript(const char *text, size_t length) {
  if (text == nullptr) return;
  // Stops at the first NUL within `length`, so text after a shorter C string is not copied in.
  length = strnlen(text, length);
  std::lock_guard<std::mutex> lock(guard);
  transcript.append(text, length);
}

std::string logText() {
  std::lock_guard<std::mutex> lock(guard);
  return std::string(sessionLog.data(), sessionLog.size());
}

std::string transcriptText() {
  std::lock_guard<std::mutex> lock(guard);
  return std::string(transcript.data(), transcript.size());
}

const char *logBuffer() { return sessionLog.data(); }

void setLogListener(std::function<void(const char *)> newListener) {
  std::lock_guard<std::mutex> lock(guard);
  listener = std::move(newListener);
}

void saveTranscript() {
  const std::string path = programFile("transcript.htm");
  std::lock_guard<std::mutex> lock(guard);
  VRXBsave(path.c_str(), transcript.data(), static_cast<int>(transcript.size()));
}

}  // namespace vorlix
