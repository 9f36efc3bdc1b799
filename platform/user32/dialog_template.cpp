// Binary dialog templates. The classic form starts with the style; the
// extended form with version 1 and the 0xFFFF signature. Strings are 16-bit,
// zero-terminated; a leading 0xFFFF word marks a number instead. Items start
// on 4-byte boundaries.
#include <cstdint>

#include "dialog.h"

namespace winlayer::user32 {
namespace {

// Reader walks the template as little-endian bytes; base stays at the template's start so align4
// can measure offsets from it, while at moves forward with every read.
struct Reader {
  const uint8_t *base;
  const uint8_t *at;
  WORD word() {
    // The low byte comes first, so the bytes 0x34 0x12 give 0x1234.
    WORD value = static_cast<WORD>(at[0] | (at[1] << 8));
    at += 2;
    return value;
  }
  DWORD dword() {
    DWORD low = word();
    return low | (static_cast<DWORD>(word()) << 16);
  }
  short signedWord() { return static_cast<short>(word()); }
  std::string text() {
    std::string out;
    // Each 16-bit unit below 256 keeps its value as one char and any larger one becomes '?'; the
    // terminating zero word is consumed but not stored.
    for (WORD c = word(); c != 0; c = word()) out += c < 256 ? static_cast<char>(c) : '?';
    return out;
  }
  NameOrOrdinal nameOrOrdinal() {
    NameOrOrdinal value;
    // The word is only peeked here, so when it is not the marker, text() still reads it as the
    // name's first character.
    const WORD first = static_cast<WORD>(at[0] | (at[1] << 8));
    if (first == 0xFFFF) {
      at += 2;
      value.isOrdinal = true;
      value.ordinal = word();
    } else {
      value.name = text();
    }
    return value;
  }
  void align4() {
    while ((at - base) % 4) ++at;
  }
};

}  // namespace

DialogTemplate parseDialogTemplate(const void *data) {
  Reader in{static_cast<const uint8_t *>(data), static_cast<const uint8_t *>(data)};
  DialogTemplate dialog;
  // Both words are peeked; in a classic template these same four bytes are the low and high words
  // of its style.
  const WORD version = static_cast<WORD>(in.at[0] | (in.at[1] << 8));
  const WORD signature = static_cast<WORD>(in.at[2] | (in.at[3] << 8));
  dialog.extended = version == 1 && signature == 0xFFFF;
  if (dialog.extended) {
    // Skips the version and signature words that were just checked.
    in.at += 4;
    in.dword();  // help id
    dialog.exStyle = in.dword();
    dialog.style = in.dword();
  } else {
    dialog.style = in.dword();
    dialog.exStyle = in.dword();
  }
  const WORD count = in.word();
  dialog.x = in.signedWord();
  dialog.y = in.signedWord();
  dialog.cx = in.signedWord();
  dialog.cy = in.signedWord();
  dialog.menu = in.nameOrOrdinal();
  dialog.windowClass = in.nameOrOrdinal();
  dialog.title = in.text();
  if (dialog.style & DS_SETFONT) {
    dialog.hasFont = true;
    dialog.pointSize = in.word();
    if (dialog.extended) {
      dialog.weight = in.word();
      dialog.italic = *in.at++;
      dialog.charset = *in.at++;
    }
    dialog.face = in.text();
  }
  for (WORD i = 0; i < count; ++i) {
    // Offsets count from base, the template's start, not from the previous item's end.
    in.align4();
    DialogItem item;
    if (dialog.extended) {
      item.helpId = in.dword();
      item.exStyle = in.dword();
      item.style = in.dword();
    } else {
      item.style = in.dword();
      item.exStyle = in.dword();
    }
    item.x = in.signedWord();
    item.y = in.signedWord();
    item.cx = in.signedWord();
    item.cy = in.signedWord();
    // Extended items carry a 32-bit id and classic items a 16-bit one.
    item.id = dialog.extended ? in.dword() : in.word();
    item.windowClass = in.nameOrOrdinal();
    item.text = in.nameOrOrdinal();
    // The item's extra creation data is skipped by its byte count; the next pass through align4
    // restores the 4-byte boundary.
    const WORD extra = in.word();
    in.at += extra;
    dialog.items.push_back(std::move(item));
  }
  return dialog;
}

}  // namespace winlayer::user32
