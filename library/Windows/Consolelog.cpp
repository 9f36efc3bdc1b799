/*
 * Keeps the text in a vector whose size is the capacity, with length_ bytes of text and then a
 * terminator; while open, length_ stays below the capacity. open must come first, since reset,
 * append and resize do nothing on an empty vector.
 */
#include "Consolelog.h"

#include <cstring>

namespace vrx {

namespace {
// Every report begins with a blank line; cutting there keeps reports whole.
constexpr std::string_view reportStart = "\r\n\r\n";
}  // namespace

void ConsoleLog::open(std::size_t capacity) {
  bytes_.assign(capacity > 0 ? capacity : 1, '\0');
  length_ = 0;
}

void ConsoleLog::close() {
  bytes_.clear();
  bytes_.shrink_to_fit();
  length_ = 0;
}

void ConsoleLog::reset(std::string_view text) {
  if (!isOpen()) return;
  length_ = 0;
  bytes_[0] = '\0';
  append(text);
}

// Cuts at the first report start at or past the needed count, and the move carries the terminator
// along: with 100 bytes, 30 needed and a start at 42, 42 bytes go and 58 stay; with no start, all
// go.
void ConsoleLog::dropOldest(std::size_t bytes) {
  std::string_view current(bytes_.data(), length_);
  std::size_t cut = current.find(reportStart, bytes);
  if (cut == std::string_view::npos) cut = length_;
  std::memmove(bytes_.data(), bytes_.data() + cut, length_ - cut + 1);
  length_ -= cut;
}

void ConsoleLog::append(std::string_view report) {
  if (!isOpen()) return;
  const std::size_t room = bytes_.size() - 1;
  if (report.size() > room) report = report.substr(0, room);
  if (length_ + report.size() > room) dropOldest(length_ + report.size() - room);
  std::memcpy(bytes_.data() + length_, report.data(), report.size());
  length_ += report.size();
  bytes_[length_] = '\0';
}

void ConsoleLog::resize(std::size_t capacity) {
  if (!isOpen() || capacity == 0) return;
  if (length_ > capacity - 1) dropOldest(length_ - (capacity - 1));
  bytes_.resize(capacity, '\0');
}

}  // namespace vrx
