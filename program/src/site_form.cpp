/*
 * Reads and writes the site record's fields directly in its byte image: text slots by offset and
 * size, words as four little-endian bytes, flags as single bytes.
 */
#include "site_form.h"

#include <cstring>

namespace vorlix {

char *text(SiteForm &form, const TextField &slot) { return reinterpret_cast<char *>(form.bytes + slot.offset); }

const char *text(const SiteForm &form, const TextField &slot) {
  return reinterpret_cast<const char *>(form.bytes + slot.offset);
}

std::string fieldText(const SiteForm &form, const TextField &slot) {
  const char *start = text(form, slot);
  return std::string(start, strnlen(start, static_cast<size_t>(slot.size)));
}

void setText(SiteForm &form, const TextField &slot, const char *value) {
  char *target = text(form, slot);
  // At most size-1 bytes are taken so the NUL always fits; e.g. a 40-character value in the
  // 32-byte fax slot keeps 31 characters and puts the NUL at byte 31.
  const size_t length = value != nullptr ? strnlen(value, static_cast<size_t>(slot.size) - 1) : 0;
  // memmove is used so the value may lie inside the same record.
  if (length > 0) std::memmove(target, value, length);
  target[length] = '\0';
}

int32_t word(const SiteForm &form, int offset) {
  const unsigned char *at = form.bytes + offset;
  // The word is built byte by byte, so the file layout is the same whatever the host's byte order
  // or alignment.
  return static_cast<int32_t>(uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24);
}

void setWord(SiteForm &form, int offset, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) form.bytes[offset + i] = static_cast<unsigned char>(bits >> (8 * i));
}

uint8_t flag(const SiteForm &form, int offset) { return form.bytes[offset]; }
void setFlag(SiteForm &form, int offset, uint8_t value) { form.bytes[offset] = value; }

void resetToNewForm(SiteForm &form) {
  std::memset(form.bytes, 0, sizeof form.bytes);
  for (int i = 0; i < field::bizwizChoiceCount; ++i) setWord(form, field::bizwizChoice + 4 * i, -1);
  setWord(form, field::verbose, 0);
}

}  // namespace vorlix
