// The agent at a menu bar: it opens each pop-up on the way as a person
// would, so the window prepares its items first, and it refuses what a
// person could not choose.
#include <winlayer/agent.h>

#include <algorithm>
#include <cctype>

#include "menu.h"

namespace winlayer::agent {
namespace {

using namespace winlayer::user32;

// An item's name as the agent compares it: shown text before the shortcut, trimmed, lower case.
std::string nameOf(const std::string &text) {
  // Only spaces are trimmed. For example, "&Save As...\tCtrl+S" becomes "save as...".
  std::string name = shownText(text.substr(0, text.find('\t')));
  const size_t first = name.find_first_not_of(' ');
  const size_t last = name.find_last_not_of(' ');
  name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

// Depth-first search of the live menus for a command id. Each level's position is pushed before
// that item is tested and popped on a miss, so on success `positions` holds the path. For example,
// the second item of the first pop-up gives {0, 1}.
bool positionsOf(HMENU menu, UINT id, std::vector<int> *positions, int depth) {
  if (depth > 16) return false;
  const std::vector<MenuItem> items = menuItems(menu);
  for (size_t i = 0; i < items.size(); ++i) {
    positions->push_back(static_cast<int>(i));
    if (items[i].flags & MF_POPUP) {
      if (positionsOf(items[i].popup, id, positions, depth + 1)) return true;
    } else if (!(items[i].flags & MF_SEPARATOR) && items[i].id == id) {
      return true;
    }
    positions->pop_back();
  }
  return false;
}

// Picks the item of step `step` among the items of the menu open at that step.
using Resolver = std::function<int(const std::vector<MenuItem> &items, size_t step)>;

// Runs on the window's own thread. Each step reads the deepest open menu again after the previous
// choice, so each step resolves against items as they stand once the previous choice has opened
// its pop-up.
bool choose(HWND window, size_t steps, const Resolver &resolve, const std::string &described) {
  return runOnWindowThread(window, [=]() -> LRESULT {
           HWND top = topLevelOf(window);
           // Every refusal ends the session and records the reason with the window's text.
           auto refuse = [&](const char *why) {
             cancelMenuSession();
             record({"Menu", text(top), described, why});
             return FALSE;
           };
           if (steps == 0 || !beginBarSession(top)) return refuse("refused: no menu");
           for (size_t step = 0; step < steps; ++step) {
             const std::vector<MenuItem> items = menuItems(sessionDeepestMenu());
             const int index = resolve(items, step);
             if (index < 0 || index >= static_cast<int>(items.size())) return refuse("refused: no such item");
             const MenuItem &item = items[static_cast<size_t>(index)];
             if (item.flags & (MF_GRAYED | MF_DISABLED)) return refuse("refused: grayed");
             // Steps before the last must open pop-ups, and the last must be a command, as a
             // person's clicks would require.
             const bool last = step + 1 == steps, popup = (item.flags & MF_POPUP) != 0;
             if (last && popup) return refuse("refused: opens a menu");
             if (!last && !popup) return refuse("refused: no such item");
             sessionChoose(index);
             // Choosing may end the session, so the session is checked before the next step reads
             // the deepest menu.
             if (!last && !menuSessionActive()) return refuse("refused: the menu closed");
           }
           return TRUE;
         }) != 0;
}

}  // namespace

bool chooseMenuItem(HWND window, const std::vector<std::string> &path) {
  std::string described;
  // For example, {"File", "Save"} is described as "File > Save".
  for (const std::string &name : path) described += (described.empty() ? "" : " > ") + name;
  return choose(
      window, path.size(),
      [&path](const std::vector<MenuItem> &items, size_t step) {
        // Both sides go through nameOf. The first non-separator match wins, so duplicates resolve
        // to the upper item.
        const std::string wanted = nameOf(path[step]);
        for (size_t i = 0; i < items.size(); ++i)
          if (!(items[i].flags & MF_SEPARATOR) && nameOf(items[i].text) == wanted) return static_cast<int>(i);
        return -1;
      },
      described);
}

bool chooseMenuCommand(HWND window, UINT id) {
  std::vector<int> positions;
  const std::string described = "command " + std::to_string(id);
  // Positions come from the menus as they are now. If opening a pop-up changes its items, a stale
  // position is still checked against the live items at each step.
  if (!positionsOf(GetMenu(topLevelOf(window)), id, &positions, 0)) {
    record({"Menu", text(topLevelOf(window)), described, "refused: no such item"});
    return false;
  }
  return choose(
      window, positions.size(), [&positions](const std::vector<MenuItem> &, size_t step) { return positions[step]; },
      described);
}

}  // namespace winlayer::agent

// Splits at '|'. "File|Save" gives {"File", "Save"}; a trailing '|' adds an empty name, which
// matches no item.
int WinLayerAgentChooseMenuItem(HWND window, const char *path) {
  if (path == nullptr) return 0;
  std::vector<std::string> names;
  std::string rest = path;
  for (size_t bar; (bar = rest.find('|')) != std::string::npos; rest.erase(0, bar + 1))
    names.push_back(rest.substr(0, bar));
  names.push_back(rest);
  return winlayer::agent::chooseMenuItem(window, names);
}

int WinLayerAgentChooseMenuCommand(HWND window, UINT id) { return winlayer::agent::chooseMenuCommand(window, id); }
