// The console's report log: a zero-terminated text of fixed capacity that
// never grows past it. When a report does not fit, the oldest reports go so
// that the newest one stays visible.
#ifndef VRX32_WINDOWS_CONSOLELOG_H
#define VRX32_WINDOWS_CONSOLELOG_H

#include <cstddef>
#include <string_view>
#include <vector>

namespace vrx {

class ConsoleLog {
 public:
  // Allocates `capacity` bytes (terminator included) holding an empty text.
  void open(std::size_t capacity);
  void close();
  bool isOpen() const { return !bytes_.empty(); }
  // Replaces the whole text.
  void reset(std::string_view text);
  // Adds `report` at the end, dropping whole old reports from the front when
  // it would not fit; a report longer than the whole log keeps its beginning.
  void append(std::string_view report);
  // Changes the capacity, keeping the newest text that fits.
  void resize(std::size_t capacity);
  const char *text() const { return bytes_.empty() ? "" : bytes_.data(); }
  std::size_t length() const { return length_; }
  std::size_t capacity() const { return bytes_.size(); }

 private:
  void dropOldest(std::size_t bytes);
  std::vector<char> bytes_;
  std::size_t length_ = 0;
};

}  // namespace vrx

#endif
