// Menu templates: a header of two zero words, then the items; a pop-up
// carries its items after it, and the last item of each level is marked.
#include "resource.h"

namespace rc {
namespace {

// Flag bits as stored in each item of the template.
constexpr uint16_t MF_GRAYED = 0x1, MF_DISABLED = 0x2, MF_CHECKED = 0x8, MF_POPUP = 0x10, MF_MENUBARBREAK = 0x20,
                   MF_MENUBREAK = 0x40, MF_END = 0x80, MF_HELP = 0x4000;

struct Item {
  uint16_t flags = 0;
  uint16_t id = 0;
  std::string text;
  std::vector<Item> children;
};

// Options may follow commas or stand bare. Reading stops at the first word that is not an option
// and leaves it unread, though a comma before it is consumed.
uint16_t readOptions(Script &script) {
  uint16_t flags = 0;
  while (script.acceptPunct(',') || script.peek().kind == Token::Identifier) {
    if (script.acceptWord("CHECKED"))
      flags |= MF_CHECKED;
    else if (script.acceptWord("GRAYED"))
      flags |= MF_GRAYED;
    else if (script.acceptWord("INACTIVE"))
      flags |= MF_DISABLED;
    else if (script.acceptWord("MENUBARBREAK"))
      flags |= MF_MENUBARBREAK;
    else if (script.acceptWord("MENUBREAK"))
      flags |= MF_MENUBREAK;
    else if (script.acceptWord("HELP"))
      flags |= MF_HELP;
    else
      break;
  }
  return flags;
}

// Reads one BEGIN/END block; POPUP recurses, so each pop-up owns its nested items.
std::vector<Item> readItems(Script &script) {
  if (!script.acceptWord("BEGIN") && !script.acceptPunct('{')) script.fail("expected BEGIN");
  std::vector<Item> items;
  while (!script.acceptWord("END") && !script.acceptPunct('}')) {
    Item item;
    if (script.acceptWord("POPUP")) {
      item.text = script.expectString();
      item.flags = static_cast<uint16_t>(readOptions(script) | MF_POPUP);
      item.children = readItems(script);
    } else if (script.acceptWord("MENUITEM")) {
      // MENUITEM SEPARATOR leaves flags, id and text empty.
      if (!script.acceptWord("SEPARATOR")) {
        item.text = script.expectString();
        script.expectPunct(',');
        item.id = static_cast<uint16_t>(script.expression());
        item.flags = readOptions(script);
      }
    } else {
      script.fail("expected POPUP or MENUITEM");
    }
    items.push_back(std::move(item));
  }
  return items;
}

void writeItems(Bytes &out, const std::vector<Item> &items) {
  for (size_t i = 0; i < items.size(); ++i) {
    const Item &item = items[i];
    uint16_t flags = item.flags;
    // The last item of every level, nested levels included, is marked with MF_END.
    if (i + 1 == items.size()) flags |= MF_END;
    out.u16(flags);
    // Pop-ups have no id word; their children follow their text directly.
    if (!(flags & MF_POPUP)) out.u16(item.id);
    out.text(item.text);
    if (flags & MF_POPUP) writeItems(out, item.children);
  }
}

}  // namespace

Resource compileMenu(Script &script, const ResourceId &name) {
  Bytes out;
  // The header is two zero words before the first item.
  out.u16(0);
  out.u16(0);
  writeItems(out, readItems(script));
  return {{true, kMenu, {}}, name, std::move(out.data)};
}

}  // namespace rc
