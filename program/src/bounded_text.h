// A fixed text buffer of the program (log, transcript, report): it takes a
// text only when the text fits whole, keeping room for the terminating NUL,
// so nothing is ever written past its end.
#ifndef VORLIX_BOUNDED_TEXT_H
#define VORLIX_BOUNDED_TEXT_H

#include <cstring>
#include <memory>

namespace vorlix {

class BoundedText {
 public:
  explicit BoundedText(size_t capacity) : bytes_(new char[capacity]()), capacity_(capacity) {}

  bool fits(size_t length) const { return used_ + length < capacity_; }
  // Appends when the text fits; returns whether it did.
  bool append(const char *text, size_t length) {
    if (!fits(length)) return false;
    std::memcpy(bytes_.get() + used_, text, length);
    used_ += length;
    bytes_[used_] = '\0';
    return true;
  }
  bool append(const char *text) { return append(text, std::strlen(text)); }
  void clear() {
    used_ = 0;
    bytes_[0] = '\0';
  }

  const char *data() const { return bytes_.get(); }
  size_t size() const { return used_; }

 private:
  std::unique_ptr<char[]> bytes_;
  size_t capacity_;
  size_t used_ = 0;
};

}  // namespace vorlix

#endif
