// Dialog templates: DIALOG gives the classic binary template, DIALOGEX the
// extended one. Controls are written as the short statements (LTEXT,
// PUSHBUTTON, EDITTEXT...) or as CONTROL with a class.
#include <cctype>
#include <cstring>

#include "resource.h"

namespace rc {
namespace {

constexpr uint32_t WS_POPUP = 0x80000000, WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000, WS_CAPTION = 0x00C00000,
                   WS_BORDER = 0x00800000, WS_SYSMENU = 0x00080000, WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000,
                   DS_SETFONT = 0x40;

// Ordinals of the predefined window classes; classFromName maps the standard class names to them.
enum ControlClass : uint16_t {
  kButton = 0x80,
  kEdit = 0x81,
  kStatic = 0x82,
  kListBox = 0x83,
  kScrollBar = 0x84,
  kComboBox = 0x85
};

// One row per short control statement. The controls it makes get this class, WS_CHILD | WS_VISIBLE
// plus `style` as their default style, and a leading text argument when hasText is set.
struct ShortForm {
  const char *keyword;
  uint16_t controlClass;
  uint32_t style;  // besides WS_CHILD | WS_VISIBLE
  bool hasText;
  // Only COMBOBOX sets typeBits, to 0x3. With "COMBOBOX ..., 0x2", readStyles sees 0x2 & 0x3 != 0
  // and drops the default type 0x1, giving type 2. Without this, 0x1 | 0x2 would make 3.
  uint32_t typeBits = 0;  // a style naming its own type here replaces the default type
};

// The low bits of each style are the control's type within its class; keywords are compared to the
// upper-cased statement word.
constexpr ShortForm kShortForms[] = {
    {"LTEXT", kStatic, 0x0 | WS_GROUP, true},
    {"CTEXT", kStatic, 0x1 | WS_GROUP, true},
    {"RTEXT", kStatic, 0x2 | WS_GROUP, true},
    {"PUSHBUTTON", kButton, 0x0 | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", kButton, 0x1 | WS_TABSTOP, true},
    {"CHECKBOX", kButton, 0x2 | WS_TABSTOP, true},
    {"AUTOCHECKBOX", kButton, 0x3 | WS_TABSTOP, true},
    {"STATE3", kButton, 0x5 | WS_TABSTOP, true},
    {"AUTO3STATE", kButton, 0x6 | WS_TABSTOP, true},
    {"GROUPBOX", kButton, 0x7, true},
    {"RADIOBUTTON", kButton, 0x4 | WS_TABSTOP, true},
    {"AUTORADIOBUTTON", kButton, 0x9 | WS_TABSTOP, true},
    {"PUSHBOX", kButton, 0xA | WS_TABSTOP, true},
    {"EDITTEXT", kEdit, WS_BORDER | WS_TABSTOP, false},
    {"LISTBOX", kListBox, 0x1 | WS_BORDER, false},
    {"COMBOBOX", kComboBox, 0x1 | WS_TABSTOP, false, 0x3},  // CBS_SIMPLE unless told
    {"SCROLLBAR", kScrollBar, 0x0, false},
};

struct Control {
  uint32_t style = 0, exStyle = 0, helpId = 0, id = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  ResourceId controlClass;
  ResourceId text;  // numeric for the picture of SS_ICON / SS_BITMAP statics
};

std::string upper(std::string text) {
  for (char &c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The name is compared without regard to case. Any other name stays a named class with its
// spelling kept.
ResourceId classFromName(const std::string &name) {
  static const std::pair<const char *, uint16_t> known[] = {{"BUTTON", kButton},       {"EDIT", kEdit},
                                                            {"STATIC", kStatic},       {"LISTBOX", kListBox},
                                                            {"SCROLLBAR", kScrollBar}, {"COMBOBOX", kComboBox}};
  for (const auto &entry : known)
    if (upper(name) == entry.first) return {true, entry.second, {}};
  return {false, 0, name};  // custom classes keep their spelling
}

// A quoted string becomes named text. Anything else is evaluated as an expression and kept as a
// 16-bit ordinal, such as an icon's resource number.
ResourceId readText(Script &script) {
  if (script.peek().kind == Token::String) return {false, 0, script.expectString()};
  return {true, static_cast<uint16_t>(script.expression()), {}};
}

// The expression value is truncated to 16 bits, so values outside the int16_t range wrap.
int16_t coordinate(Script &script) { return static_cast<int16_t>(script.expression()); }

// Reads "x, y, cx, cy" with a comma between each pair of numbers.
void readRectangle(Script &script, Control &control) {
  control.x = coordinate(script);
  script.expectPunct(',');
  control.y = coordinate(script);
  script.expectPunct(',');
  control.cx = coordinate(script);
  script.expectPunct(',');
  control.cy = coordinate(script);
}

// Optional ", style [, exstyle [, helpid]]" after a control; NOT in the style
// also clears bits of the defaults.
void readStyles(Script &script, Control &control, uint32_t defaults, uint32_t typeBits = 0) {
  // Without a trailing comma the control keeps its defaults, and exStyle and helpId stay 0.
  control.style = defaults;
  if (!script.acceptPunct(',')) return;
  uint32_t cleared = 0;
  // Bits named with NOT come back in `cleared` and are taken out of the defaults before the given
  // bits are added.
  uint32_t style = script.expression(&cleared);
  if ((style & typeBits) != 0) cleared |= typeBits;
  control.style = (defaults & ~cleared) | style;
  if (!script.acceptPunct(',')) return;
  control.exStyle = script.expression();
  if (script.acceptPunct(',')) control.helpId = script.expression();
}

// Returns false when the next token is not an identifier or names no known statement. CONTROL and
// ICON always return true once matched.
bool readControl(Script &script, Control &control) {
  const Token &word = script.peek();
  if (word.kind != Token::Identifier) return false;
  const std::string keyword = upper(word.text);
  const uint32_t base = WS_CHILD | WS_VISIBLE;
  // CONTROL text, id, class, style, x, y, cx, cy [, exstyle [, helpid]]. The style is required,
  // and the only defaults are WS_CHILD | WS_VISIBLE, less any NOT bits.
  if (keyword == "CONTROL") {
    script.next();
    control.text = readText(script);
    script.expectPunct(',');
    control.id = script.expression();
    script.expectPunct(',');
    if (script.peek().kind == Token::String) {
      control.controlClass = classFromName(script.expectString());
    } else {
      // An unquoted class is taken as the token's own text.
      control.controlClass = classFromName(script.next().text);
    }
    script.expectPunct(',');
    uint32_t cleared = 0;
    uint32_t style = script.expression(&cleared);
    control.style = (base & ~cleared) | style;
    script.expectPunct(',');
    readRectangle(script, control);
    if (script.acceptPunct(',')) {
      control.exStyle = script.expression();
      if (script.acceptPunct(',')) control.helpId = script.expression();
    }
    return true;
  }
  // ICON text, id, x, y [, cx, cy [, style...]]. When the size is omitted, cx and cy stay 0.
  if (keyword == "ICON") {
    script.next();
    control.controlClass = {true, kStatic, {}};
    control.text = readText(script);
    script.expectPunct(',');
    control.id = script.expression();
    script.expectPunct(',');
    control.x = coordinate(script);
    script.expectPunct(',');
    control.y = coordinate(script);
    // The static is given SS_ICON here, before the optional size is read, so an ICON without a
    // size still has it.
    control.style = base | 0x3;  // SS_ICON
    if (script.acceptPunct(',')) {
      control.cx = coordinate(script);
      script.expectPunct(',');
      control.cy = coordinate(script);
      readStyles(script, control, base | 0x3);
    }
    return true;
  }
  for (const ShortForm &form : kShortForms) {
    if (keyword != form.keyword) continue;
    script.next();
    control.controlClass = {true, form.controlClass, {}};
    if (form.hasText) {
      control.text = readText(script);
      script.expectPunct(',');
    } else {
      // Controls without a text argument get an empty named text.
      control.text = {false, 0, {}};
    }
    control.id = script.expression();
    script.expectPunct(',');
    readRectangle(script, control);
    readStyles(script, control, base | form.style, form.typeBits);
    return true;
  }
  return false;
}

}  // namespace

// Starts right after the DIALOG or DIALOGEX keyword. It reads the rectangle and an optional help
// id, then option statements in any order until an unknown word, then the control block, and
// finally the classic or extended template.
Resource compileDialog(Script &script, const ResourceId &name, bool extended) {
  int16_t rect[4];
  for (int i = 0; i < 4; ++i) {
    if (i > 0) script.expectPunct(',');
    rect[i] = coordinate(script);
  }
  uint32_t helpId = 0;
  // The help id is stored only in the extended header; a classic template drops it.
  if (script.acceptPunct(',')) helpId = script.expression();

  // Default used when STYLE is absent. STYLE replaces it whole, but the caption and font bits are
  // still added after the loop.
  uint32_t style = WS_POPUP | WS_BORDER | WS_SYSMENU, exStyle = 0;
  bool hasCaption = false, hasFont = false;
  std::string caption, fontFace;
  uint16_t fontSize = 0, fontWeight = 0;
  uint8_t fontItalic = 0, fontCharset = 1;
  ResourceId menu{false, 0, {}}, windowClass{false, 0, {}};
  for (;;) {
    if (script.acceptWord("STYLE")) {
      style = script.expression();
    } else if (script.acceptWord("EXSTYLE")) {
      exStyle = script.expression();
    } else if (script.acceptWord("CAPTION")) {
      caption = script.expectString();
      hasCaption = true;
    } else if (script.acceptWord("FONT")) {
      hasFont = true;
      fontSize = static_cast<uint16_t>(script.expression());
      script.expectPunct(',');
      fontFace = script.expectString();
      if (script.acceptPunct(',')) {
        fontWeight = static_cast<uint16_t>(script.expression());
        if (script.acceptPunct(',')) fontItalic = static_cast<uint8_t>(script.expression());
        if (script.acceptPunct(',')) fontCharset = static_cast<uint8_t>(script.expression());
      }
    } else if (script.acceptWord("CLASS")) {
      windowClass = readText(script);
    } else if (script.acceptWord("MENU")) {
      // MENU names a resource the way a statement does, so a macro identifier becomes its number.
      menu = readResourceId(script);
    } else if (script.acceptWord("LANGUAGE")) {
      // LANGUAGE, CHARACTERISTICS and VERSION are read and discarded.
      script.expression();
      script.expectPunct(',');
      script.expression();
    } else if (script.acceptWord("CHARACTERISTICS") || script.acceptWord("VERSION")) {
      script.expression();
    } else {
      break;
    }
  }
  if (hasCaption) style |= WS_CAPTION;
  if (hasFont) style |= DS_SETFONT;

  // BEGIN and END may be written as braces, and the two spellings may be mixed.
  if (!script.acceptWord("BEGIN") && !script.acceptPunct('{')) script.fail("expected BEGIN");
  std::vector<Control> controls;
  while (!script.acceptWord("END") && !script.acceptPunct('}')) {
    Control control;
    if (!readControl(script, control)) script.fail("unknown control statement");
    controls.push_back(control);
  }

  Bytes out;
  // Extended header: version 1, signature 0xFFFF, help id, extended style, then style. The classic
  // header starts with style, then extended style.
  if (extended) {
    out.u16(1);
    out.u16(0xFFFF);
    out.u32(helpId);
    out.u32(exStyle);
    out.u32(style);
  } else {
    out.u32(style);
    out.u32(exStyle);
  }
  out.u16(static_cast<uint32_t>(controls.size()));
  for (int16_t v : rect) out.u16(static_cast<uint16_t>(v));
  // A menu or window class that was not given is written as a single zero word.
  if (menu.numeric || !menu.name.empty())
    out.nameOrOrdinal(menu);
  else
    out.u16(0);
  if (windowClass.numeric || !windowClass.name.empty())
    out.nameOrOrdinal(windowClass);
  else
    out.u16(0);
  // The caption is always written, as an empty string when there is none.
  out.text(caption);
  // The font block appears only after FONT. Classic templates take just the size and face; weight,
  // italic and charset are extended only.
  if (hasFont) {
    out.u16(fontSize);
    if (extended) {
      out.u16(fontWeight);
      out.u8(fontItalic);
      out.u8(fontCharset);
    }
    out.text(fontFace);
  }
  for (const Control &control : controls) {
    // Each control item starts on a 4-byte boundary of the template.
    out.align4();
    if (extended) {
      out.u32(control.helpId);
      out.u32(control.exStyle);
      out.u32(control.style);
    } else {
      out.u32(control.style);
      out.u32(control.exStyle);
    }
    out.u16(static_cast<uint16_t>(control.x));
    out.u16(static_cast<uint16_t>(control.y));
    out.u16(static_cast<uint16_t>(control.cx));
    out.u16(static_cast<uint16_t>(control.cy));
    // An extended template keeps the full 32-bit id; a classic one keeps its low 16 bits.
    if (extended)
      out.u32(control.id);
    else
      out.u16(control.id & 0xFFFF);
    out.nameOrOrdinal(control.controlClass);
    out.nameOrOrdinal(control.text);
    out.u16(0);  // no creation data
  }
  return {{true, kDialog, {}}, name, std::move(out.data)};
}

}  // namespace rc
