// The list box class: strings with item data, kept sorted with LBS_SORT, one
// selection moved by keyboard and mouse, and only the visible rows painted,
// so that tens of thousands of entries add, scroll and select quickly.
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "control_common.h"
#include "controls.h"
#include "scrollbar.h"

namespace winlayer::user32 {
namespace {

struct ListItem {
  std::string text;
  LPARAM data = 0;
};

// One entry of the box: the text it shows and the value that LB_SETITEMDATA stores, which stays 0
// until set.
struct ListBoxState {
  std::vector<ListItem> items;
  // Index of the selected entry, or -1 when none is selected; insertions and deletions shift it so
  // that it keeps pointing at the same entry.
  int selected = -1;
  // Index of the entry drawn in the first row; setTop keeps it between 0 and count minus visible
  // rows.
  int top = 0;
  int horizontalExtent = 0;
  int left = 0;    // pixels scrolled to the right
  DWORD bars = 0;  // WS_VSCROLL and WS_HSCROLL as created: the bars it may show
  // Set while WM_SIZE is being handled, so the resize caused by a scroll bar appearing or
  // vanishing does not re-enter setTop.
  bool resizing = false;
  bool focused = false;
  bool redraw = true;  // WM_SETREDRAW: off while a caller adds many entries
  HFONT font = nullptr;
  // The row height of `measuredFont`: measuring takes a device context, too
  // slow to repeat for every entry added.
  HFONT measuredFont = nullptr;
  // 0 means not measured yet.
  int rowHeight = 0;
};

int countOf(const ListBoxState &state) { return static_cast<int>(state.items.size()); }

// Measures only when nothing has been measured yet or the font differs from the one measured last.
// Adding thousands of entries therefore reuses one measurement.
int itemHeight(HWND handle, ListBoxState &state) {
  if (state.rowHeight == 0 || state.measuredFont != state.font) {
    state.rowHeight = textLineHeight(handle, state.font);
    state.measuredFont = state.font;
  }
  return state.rowHeight;
}

// Counts only whole rows, and at least 1, so a box shorter than one row still scrolls entry by
// entry. For example, a 100-pixel client with 16-pixel rows gives 6.
int visibleRows(HWND handle, ListBoxState &state) {
  RECT client{};
  GetClientRect(handle, &client);
  return std::max(1, static_cast<int>(client.bottom - client.top) / itemHeight(handle, state));
}

void setVerticalBar(HWND handle, ListBoxState &state) {
  // Range 0 to count-1 with a page of the visible rows. With 50 entries and 10 rows, the thumb
  // covers 10 of 50 and the position runs 0 to 40. An empty list gets the range 0 to 0.
  SCROLLINFO vertical{sizeof vertical,
                      SIF_RANGE | SIF_PAGE | SIF_POS,
                      0,
                      std::max(countOf(state) - 1, 0),
                      static_cast<UINT>(visibleRows(handle, state)),
                      state.top,
                      0};
  SetScrollInfo(handle, SB_VERT, &vertical, TRUE);
}

// The bars follow the entries: a vertical one while they do not all fit, a
// horizontal one while the extent is wider than the box.
void setScrollBars(HWND handle, ListBoxState &state) {
  if (state.bars & WS_HSCROLL) {
    RECT client{};
    GetClientRect(handle, &client);
    SCROLLINFO horizontal{sizeof horizontal,
                          SIF_RANGE | SIF_PAGE | SIF_POS,
                          0,
                          std::max(state.horizontalExtent - 1, 0),
                          static_cast<UINT>(client.right),
                          state.left,
                          0};
    // SetScrollInfo returns the position after it clamps to the range and page. Storing that back
    // keeps painting and the bar at the same offset.
    state.left = SetScrollInfo(handle, SB_HORZ, &horizontal, TRUE);
  }
  // Only the bars the box was created with are ever updated.
  if (state.bars & WS_VSCROLL) setVerticalBar(handle, state);
}

void updateScrollBars(HWND handle, ListBoxState &state) {
  // A bar that comes or goes narrows or widens the box, which may change
  // what the other bar needs: a second pass settles it.
  for (int pass = 0; pass < 2; ++pass) {
    const DWORD shown = windowStyle(handle) & (WS_VSCROLL | WS_HSCROLL);
    setScrollBars(handle, state);
    if ((windowStyle(handle) & (WS_VSCROLL | WS_HSCROLL)) == shown) break;
  }
}

// Clamps so that the last page stays full: 50 entries and 10 rows allow tops 0 to 40, and fewer
// entries than rows force 0. The bars are refreshed even when the top is unchanged, because a
// resize may have changed the page.
void setTop(HWND handle, ListBoxState &state, int top) {
  top = std::clamp(top, 0, std::max(0, countOf(state) - visibleRows(handle, state)));
  if (top != state.top) {
    state.top = top;
    InvalidateRect(handle, nullptr, TRUE);
  }
  updateScrollBars(handle, state);
}

void scrollHorizontally(HWND handle, ListBoxState &state, long long left) {
  RECT client{};
  GetClientRect(handle, &client);
  // The upper limit is the extent minus the client width. An extent of 500 in a 200-pixel box
  // allows offsets 0 to 300. The long long argument takes requested positions beyond int before
  // this clamp.
  left = std::clamp<long long>(left, 0, std::max<long long>(0, state.horizontalExtent - client.right));
  if (left != state.left) {
    state.left = static_cast<int>(left);
    InvalidateRect(handle, nullptr, TRUE);
  }
  updateScrollBars(handle, state);
}

// Scrolls as little as possible. An entry above the view becomes the top row, and one below it
// becomes the bottom row: with top 0 and 10 rows, entry 15 makes the top 6.
void showItem(HWND handle, ListBoxState &state, int index) {
  const int rows = visibleRows(handle, state);
  if (index < state.top)
    setTop(handle, state, index);
  else if (index >= state.top + rows)
    setTop(handle, state, index - rows + 1);
}

// Selects `index` (-1: none); notifies the parent when a person made the change.
void select(HWND handle, ListBoxState &state, int index, bool byPerson) {
  // Runs before the equality check, so selecting the already selected entry still scrolls it into
  // view.
  if (index != -1) showItem(handle, state, index);
  if (index == state.selected) return;
  state.selected = index;
  InvalidateRect(handle, nullptr, TRUE);
  // Only changes made by a person notify, so LB_SETCURSEL sends no LBN_SELCHANGE.
  if (byPerson && (windowStyle(handle) & LBS_NOTIFY)) notifyParent(handle, LBN_SELCHANGE);
}

int insert(HWND handle, ListBoxState &state, int index, const char *text) {
  // Any out-of-range index, -1 included, appends at the end.
  if (index < 0 || index > countOf(state)) index = countOf(state);
  state.items.insert(state.items.begin() + index, ListItem{text != nullptr ? text : "", 0});
  if (state.selected >= index) ++state.selected;
  // While WM_SETREDRAW has drawing off, nothing is invalidated and the bars are left alone;
  // turning it back on settles both once.
  if (state.redraw) {
    InvalidateRect(handle, nullptr, TRUE);
    // A new entry changes only the vertical bar, unless that bar appears
    // and narrows the box.
    const DWORD shown = windowStyle(handle) & WS_VSCROLL;
    if (state.bars & WS_VSCROLL) setVerticalBar(handle, state);
    if ((windowStyle(handle) & WS_VSCROLL) != shown) updateScrollBars(handle, state);
  }
  return index;
}

// A case-insensitive upper bound, so a new entry goes after those that compare equal: adding
// "banana" to "apple", "Banana" gives index 2. The binary search assumes the entries are already
// in that order.
int sortedPosition(const ListBoxState &state, const char *text) {
  auto after = std::upper_bound(
      state.items.begin(), state.items.end(), std::string(text != nullptr ? text : ""),
      [](const std::string &value, const ListItem &item) { return strcasecmp(value.c_str(), item.text.c_str()) < 0; });
  return static_cast<int>(after - state.items.begin());
}

int add(HWND handle, ListBoxState &state, const char *text) {
  const int index = (windowStyle(handle) & LBS_SORT) ? sortedPosition(state, text) : countOf(state);
  return insert(handle, state, index, text);
}

// Adds the names in the pattern's folder that match it: files unless DDL_EXCLUSIVE
// leaves them out, and folders as "[name]" with DDL_DIRECTORY. Returns the last index.
LRESULT addDirectory(HWND handle, ListBoxState &state, UINT attributes, const char *pattern) {
  const std::string full = pattern != nullptr && *pattern != '\0' ? pattern : "*.*";
  const size_t slash = full.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "." : full.substr(0, slash == 0 ? 1 : slash);
  std::string mask = slash == std::string::npos ? full : full.substr(slash + 1);
  // With fnmatch, "*.*" would demand a dot in the name, so it is widened to "*".
  if (mask == "*.*") mask = "*";
  DIR *directory = opendir(folder.c_str());
  if (directory == nullptr) return LB_ERR;
  std::vector<std::string> names;
  while (dirent *entry = readdir(directory)) {
    const std::string name = entry->d_name;
    // "." is never listed, while ".." is listed as "[..]" with DDL_DIRECTORY whatever the mask.
    if (name == ".") continue;
    struct stat status {};
    // Entries that stat cannot read are skipped.
    if (stat((folder + "/" + name).c_str(), &status) != 0) continue;
    const bool isFolder = S_ISDIR(status.st_mode);
    if (isFolder) {
      if ((attributes & DDL_DIRECTORY) && (name == ".." || fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0))
        names.push_back("[" + name + "]");
    } else if (!(attributes & DDL_EXCLUSIVE) && fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0) {
      names.push_back(name);
    }
  }
  closedir(directory);
  // Sorted byte-wise so an unsorted box shows them in order; LBS_SORT re-places each entry through
  // add.
  std::sort(names.begin(), names.end());
  // Stays LB_ERR when nothing matched. Otherwise it holds the index of the last add, which in a
  // sorted box need not be the highest.
  LRESULT last = LB_ERR;
  for (const std::string &name : names) last = add(handle, state, name.c_str());
  return last;
}

void paint(HWND handle, ListBoxState &state) {
  ControlPaint painting(handle, state.font);
  HDC dc = painting.dc;
  if (dc == nullptr) return;
  FillRect(dc, &painting.client, parentBrush(handle, dc, WM_CTLCOLORLISTBOX));
  const COLORREF textColour = GetTextColor(dc);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  // The row height here comes from the paint context's own metrics; at least 1, so the loop always
  // advances.
  const int height = std::max<int>(1, metrics.tmHeight);
  // Paints only from the top entry until the rows pass the client's bottom edge, so cost follows
  // the box height, not the entry count.
  for (int index = state.top, y = 0; index < countOf(state) && y < painting.client.bottom; ++index, y += height) {
    const std::string &text = state.items[static_cast<size_t>(index)].text;
    if (index == state.selected) {
      RECT row{0, y, painting.client.right, y + height};
      FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    TextOutA(dc, 2 - state.left, y, text.c_str(), static_cast<int>(text.size()));
    // Restored after every row so only the selected row keeps the highlight text colour.
    SetTextColor(dc, textColour);
  }
}

// From no selection (-1), VK_UP, VK_DOWN and VK_PRIOR all reach 0, and VK_NEXT reaches rows-1.
// Paging moves rows-1 entries so the old edge row stays visible: with 10 rows, index 3 pages down
// to 12. Other keys return without selecting.
void pressKey(HWND handle, ListBoxState &state, WPARAM key) {
  if (state.items.empty()) return;
  const int rows = visibleRows(handle, state);
  int index = state.selected;
  switch (key) {
    case VK_UP: index = std::max(index - 1, 0); break;
    case VK_DOWN: index = std::min(index + 1, countOf(state) - 1); break;
    case VK_PRIOR: index = std::max(index - rows + 1, 0); break;
    case VK_NEXT: index = std::min(std::max(index, 0) + rows - 1, countOf(state) - 1); break;
    case VK_HOME: index = 0; break;
    case VK_END: index = countOf(state) - 1; break;
    default: return;
  }
  select(handle, state, index, true);
}

// WPARAM is unsigned, so an index of -1 becomes huge and fails this test.
bool validIndex(const ListBoxState &state, WPARAM index) { return index < state.items.size(); }

// The first entry after `after` (all of them when it is no index), wrapping
// round, whose text is `wanted` or starts with it, ignoring case; or LB_ERR.
int find(const ListBoxState &state, WPARAM after, const char *wanted, bool whole) {
  const int count = countOf(state);
  const size_t length = std::strlen(wanted);
  // With 5 entries and `after` 3, the search checks 4, 0, 1, 2, 3. An empty list skips the loop,
  // so the modulo never divides by zero.
  const int start = validIndex(state, after) ? static_cast<int>(after) + 1 : 0;
  for (int i = 0; i < count; ++i) {
    const int index = (start + i) % count;
    const char *text = state.items[static_cast<size_t>(index)].text.c_str();
    if (whole ? strcasecmp(text, wanted) == 0 : strncasecmp(text, wanted, length) == 0) return index;
  }
  return LB_ERR;
}

}  // namespace

LRESULT CALLBACK ListBoxProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  ListBoxState &state = controlState<ListBoxState>(handle);
  switch (message) {
    case WM_CREATE:
      // Remembers which bars the style allowed at creation; setScrollBars updates only those.
      state.bars = windowStyle(handle) & (WS_VSCROLL | WS_HSCROLL);
      updateScrollBars(handle, state);
      return 0;
    case WM_SIZE:
      if (!state.resizing) {  // showing or hiding a bar resizes the box too
        state.resizing = true;
        setTop(handle, state, state.top);
        state.resizing = false;
      }
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETREDRAW:
      // Turning drawing back on settles the bars and the picture once.
      state.redraw = wParam != 0;
      if (state.redraw) {
        updateScrollBars(handle, state);
        InvalidateRect(handle, nullptr, TRUE);
      }
      return 0;
    case LB_ADDSTRING: return add(handle, state, reinterpret_cast<LPCSTR>(lParam));
    case LB_INSERTSTRING:
      // -1 and the current count both append; any other out-of-range index is refused.
      if (static_cast<int>(wParam) != -1 && !validIndex(state, wParam) && wParam != state.items.size()) return LB_ERR;
      return insert(handle, state, static_cast<int>(wParam), reinterpret_cast<LPCSTR>(lParam));
    case LB_DELETESTRING: {
      if (!validIndex(state, wParam)) return LB_ERR;
      const int index = static_cast<int>(wParam);
      state.items.erase(state.items.begin() + index);
      if (state.selected == index)
        state.selected = -1;
      else if (state.selected > index)
        --state.selected;
      // Re-clamps the top, since fewer entries may now leave blank rows at the bottom.
      setTop(handle, state, state.top);
      InvalidateRect(handle, nullptr, TRUE);
      return countOf(state);
    }
    case LB_RESETCONTENT:
      state.items.clear();
      state.selected = -1;
      state.top = 0;
      InvalidateRect(handle, nullptr, TRUE);
      updateScrollBars(handle, state);
      return 0;
    case LB_GETCOUNT: return countOf(state);
    case LB_GETCURSEL: return state.selected;
    case LB_SETCURSEL:
      // An invalid index, -1 included, clears the selection yet returns LB_ERR.
      if (!validIndex(state, wParam)) {
        select(handle, state, -1, false);
        return LB_ERR;
      }
      select(handle, state, static_cast<int>(wParam), false);
      return state.selected;
    case LB_GETTEXTLEN:
      return validIndex(state, wParam) ? static_cast<LRESULT>(state.items[wParam].text.size()) : LB_ERR;
    case LB_GETTEXT: {
      if (!validIndex(state, wParam) || lParam == 0) return LB_ERR;
      const std::string &text = state.items[wParam].text;
      // Copies without a length limit: the caller's buffer must hold LB_GETTEXTLEN plus one bytes
      // for the terminator.
      text.copy(reinterpret_cast<char *>(lParam), text.size());
      reinterpret_cast<char *>(lParam)[text.size()] = '\0';
      return static_cast<LRESULT>(text.size());
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      return lParam != 0 ? find(state, wParam, reinterpret_cast<LPCSTR>(lParam), message == LB_FINDSTRINGEXACT)
                         : LB_ERR;
    case WM_CHAR: {
      // A typed character selects the next entry that starts with it.
      const char prefix[2] = {static_cast<char>(wParam), '\0'};
      // Control characters are ignored.
      if (static_cast<unsigned char>(prefix[0]) < ' ') return 0;
      // The search starts after the current selection, so typing the same letter again cycles
      // through matching entries. With no selection, -1 is no valid index and the search starts at
      // 0.
      const int found = find(state, static_cast<WPARAM>(state.selected), prefix, false);
      if (found != LB_ERR) select(handle, state, found, true);
      return 0;
    }
    case LB_GETITEMDATA: return validIndex(state, wParam) ? state.items[wParam].data : LB_ERR;
    case LB_SETITEMDATA:
      if (!validIndex(state, wParam)) return LB_ERR;
      state.items[wParam].data = lParam;
      return LB_OKAY;
    case LB_GETTOPINDEX: return state.top;
    case LB_SETTOPINDEX:
      if (!validIndex(state, wParam)) return LB_ERR;
      setTop(handle, state, static_cast<int>(wParam));
      return LB_OKAY;
    case LB_GETITEMHEIGHT: return itemHeight(handle, state);
    case LB_SETHORIZONTALEXTENT:
      // Capped at 0x7FFF, then the offset is re-clamped against the new extent.
      state.horizontalExtent = static_cast<int>(std::min<WPARAM>(wParam, 0x7FFF));
      scrollHorizontally(handle, state, state.left);
      return 0;
    case WM_VSCROLL: {
      const int rows = visibleRows(handle, state);
      setTop(handle, state,
             static_cast<int>(std::clamp<long long>(
                 requestedScrollPosition(handle, SB_VERT, wParam, state.top, 1, rows), 0, countOf(state))));
      return 0;
    }
    case WM_HSCROLL: {
      RECT client{};
      GetClientRect(handle, &client);
      // A line scrolls 8 pixels and a page scrolls the client width.
      scrollHorizontally(handle, state, requestedScrollPosition(handle, SB_HORZ, wParam, state.left, 8, client.right));
      return 0;
    }
    case LB_GETHORIZONTALEXTENT: return state.horizontalExtent;
    case LB_DIR: return addDirectory(handle, state, static_cast<UINT>(wParam), reinterpret_cast<LPCSTR>(lParam));
    case WM_KEYDOWN: pressKey(handle, state, wParam); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetFocus(handle);
      // The row under the click: with y 40, 16-pixel rows and top 5, that is entry 7. A click
      // below the last entry only takes the focus.
      const int index = state.top + static_cast<SHORT>(HIWORD(lParam)) / itemHeight(handle, state);
      if (index < 0 || index >= countOf(state)) return 0;
      select(handle, state, index, true);
      if (message == WM_LBUTTONDBLCLK && (windowStyle(handle) & LBS_NOTIFY)) notifyParent(handle, LBN_DBLCLK);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Tracks the focus and repaints the box. LBS_NOTIFY also reports the change to the parent.
      state.focused = message == WM_SETFOCUS;
      InvalidateRect(handle, nullptr, TRUE);
      if (windowStyle(handle) & LBS_NOTIFY) notifyParent(handle, state.focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
      return 0;
    case WM_PAINT: paint(handle, state); return 0;
    default: {
      LRESULT result;
      // Messages not handled above go to the shared control handling, and DefWindowProcA handles
      // whatever that declines.
      if (commonControlMessage(handle, message, wParam, lParam, state.font, &result)) return result;
      return DefWindowProcA(handle, message, wParam, lParam);
    }
  }
}

}  // namespace winlayer::user32
