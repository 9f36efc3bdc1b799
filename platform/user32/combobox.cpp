// The combo box class: a selection field (with an edit field for
// CBS_DROPDOWN) over a list box that drops down in a pop-up window. The list
// box keeps the entries; the combo box forwards its messages to it.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "control_common.h"
#include "controls.h"

namespace winlayer::user32 {
namespace {

// The message handlers recognize the edit's notifications by comparing the sender's handle with
// state.edit, not by this id.
constexpr int kEditId = 1001;    // the id the edit field of a combo box carries
constexpr WPARAM kKeyF4 = 0x73;  // F4 opens and closes the list

// Per-control state, reached through controlState for each handle. list and edit are windows made
// in create. dropped is true exactly while the handle sits in openCombos and the list is shown.
struct ComboState {
  HWND list = nullptr;  // the drop-down list, a hidden pop-up until dropped
  HWND edit = nullptr;  // the edit field of CBS_DROPDOWN
  int dropHeight = 0;   // the height given at creation: field and list together
  bool dropped = false;
  bool focused = false;
  bool quiet = false;  // the text is being set by the control, not typed
  HFONT font = nullptr;
};

// The open drop-down lists, so that a click elsewhere closes them.
std::mutex openMutex;
// Guarded by openMutex. dropList adds a handle; closeList and WM_DESTROY remove it through
// forgetOpen.
std::vector<HWND> openCombos;

// The low two style bits select the kind. Only CBS_DROPDOWNLIST has no edit field, so the other
// kinds all get one.
bool hasEdit(HWND handle) { return (windowStyle(handle) & 3) != CBS_DROPDOWNLIST; }

// Every entry operation is answered by the list box. Before the list exists, or after WM_DESTROY
// clears it, callers get CB_ERR.
LRESULT toList(HWND handle, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  HWND list = controlState<ComboState>(handle).list;
  return list != nullptr ? SendMessageA(list, message, wParam, lParam) : CB_ERR;
}

// The length is asked first and the buffer made one larger for the terminator. The result is then
// trimmed to the count LB_GETTEXT returns. An invalid index gives an empty string.
std::string itemText(HWND handle, int index) {
  const LRESULT length = toList(handle, LB_GETTEXTLEN, static_cast<WPARAM>(index));
  if (length < 0) return std::string();
  std::string text(static_cast<size_t>(length) + 1, '\0');
  text.resize(static_cast<size_t>(std::max<LRESULT>(
      0, toList(handle, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0])))));
  return text;
}

// The closed field is one text line plus 6 pixels for the edge and padding; a 13-pixel line gives
// a 19-pixel field.
int fieldHeight(HWND handle, const ComboState &state) { return textLineHeight(handle, state.font) + 6; }

int buttonWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

// Shows the selected entry as the combo box's text (and in its edit field).
void showSelection(HWND handle) {
  ComboState &state = controlState<ComboState>(handle);
  const int selected = static_cast<int>(toList(handle, LB_GETCURSEL));
  const std::string text = selected >= 0 ? itemText(handle, selected) : std::string();
  // The text is stored straight into the window record rather than sent as WM_SETTEXT, which this
  // procedure treats as a search of the list.
  if (WindowPtr window = windowOf(handle)) storeText(*window, text.c_str());
  if (state.edit != nullptr) {
    // While quiet is set, the edit's EN_CHANGE from this programmatic set is not forwarded as
    // CBN_EDITCHANGE.
    state.quiet = true;
    SetWindowTextA(state.edit, text.c_str());
    SendMessageA(state.edit, EM_SETSEL, 0, -1);
    state.quiet = false;
  }
  InvalidateRect(handle, nullptr, TRUE);
}

void forgetOpen(HWND handle) {
  std::lock_guard<std::mutex> lock(openMutex);
  openCombos.erase(std::remove(openCombos.begin(), openCombos.end(), handle), openCombos.end());
}

void closeList(HWND handle) {
  ComboState &state = controlState<ComboState>(handle);
  // Returns early when already closed, so CBN_CLOSEUP goes out once per drop. The state is cleared
  // before the notification, whose handler may call back in.
  if (!state.dropped) return;
  state.dropped = false;
  forgetOpen(handle);
  ShowWindow(state.list, SW_HIDE);
  InvalidateRect(handle, nullptr, TRUE);
  notifyParent(handle, CBN_CLOSEUP);
}

void dropList(HWND handle) {
  ComboState &state = controlState<ComboState>(handle);
  if (state.dropped || state.list == nullptr) return;
  notifyParent(handle, CBN_DROPDOWN);  // the parent may still fill the list
  // The CBN_DROPDOWN handler may have destroyed the control, in which case its state must not be
  // touched.
  if (!IsWindow(handle)) return;
  // With an edit field, typed text that exactly equals an entry selects it, so the list opens on
  // that entry.
  if (state.edit != nullptr) {
    const std::string typed = windowText(state.edit);
    const LRESULT match =
        toList(handle, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(typed.c_str()));
    if (match >= 0) toList(handle, LB_SETCURSEL, static_cast<WPARAM>(match));
  }
  RECT combo = windowRectOnScreen(handle);
  const int rowHeight = static_cast<int>(std::max<LRESULT>(1, toList(handle, LB_GETITEMHEIGHT)));
  const int count = static_cast<int>(toList(handle, LB_GETCOUNT));
  // The list gets the creation height minus the closed field, but at least one row plus 2 border
  // pixels, and no more than the entries need. For example, dropHeight 200, field 21, rows 16 and
  // 5 entries give room 179 and height clamp(82, 18, 179) = 82.
  const int room = std::max(state.dropHeight - (combo.bottom - combo.top), rowHeight + 2);
  const int height = std::clamp(count * rowHeight + 2, rowHeight + 2, room);
  // The list is a pop-up, placed in screen coordinates directly under the field and as wide as the
  // combo box.
  SetWindowPos(state.list, nullptr, combo.left, combo.bottom, combo.right - combo.left, height, SWP_NOZORDER);
  const LRESULT selected = toList(handle, LB_GETCURSEL);
  if (selected >= 0) toList(handle, LB_SETCURSEL, static_cast<WPARAM>(selected));  // brings it into view
  state.dropped = true;
  {
    std::lock_guard<std::mutex> lock(openMutex);
    openCombos.push_back(handle);
  }
  // SW_SHOWNA leaves activation where it is, so the focus stays in the combo box while the list
  // shows.
  ShowWindow(state.list, SW_SHOWNA);
  InvalidateRect(handle, nullptr, TRUE);
}

// A selection made by a person: shown, announced, and the list closed when asked.
void choose(HWND handle, int index, bool close) {
  // A selection that is already current sends nothing, though the list still closes when asked.
  const bool changed = index != toList(handle, LB_GETCURSEL);
  if (changed) {
    toList(handle, LB_SETCURSEL, static_cast<WPARAM>(index));
    showSelection(handle);
    notifyParent(handle, CBN_SELCHANGE);
  }
  // The CBN_SELCHANGE handler may destroy the control, hence the IsWindow check.
  if (close && IsWindow(handle)) closeList(handle);
}

// The first entry after `from` that begins with `prefix` (any case), or
// CB_ERR: the list box searches its own entries without copying them out.
LRESULT findPrefix(HWND handle, WPARAM from, const char *prefix) {
  if (prefix == nullptr) return CB_ERR;
  return toList(handle, LB_FINDSTRING, from, reinterpret_cast<LPARAM>(prefix));
}

// Returns whether the key was handled. F4 and Alt+Up/Down toggle the list; Enter and Escape only
// close an open list and keep the selection. With no entries, only Up and Down count as handled.
bool pressKey(HWND handle, WPARAM key) {
  ComboState &state = controlState<ComboState>(handle);
  const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  if (key == kKeyF4 || (alt && (key == VK_UP || key == VK_DOWN))) {
    if (state.dropped)
      closeList(handle);
    else
      dropList(handle);
    return true;
  }
  if (state.dropped && (key == VK_RETURN || key == VK_ESCAPE)) {
    closeList(handle);
    return true;
  }
  const int count = static_cast<int>(toList(handle, LB_GETCOUNT));
  if (count == 0) return key == VK_UP || key == VK_DOWN;
  const int selected = static_cast<int>(toList(handle, LB_GETCURSEL));
  // A page is one less than the rows visible in the dropped list, but at least 1. While the list
  // is closed, Page Up and Page Down move by one.
  const int page = state.dropped ? std::max(1, visibleTextLines(state.list, state.font) - 1) : 1;
  int index;
  switch (key) {
    // From no selection (-1), both Up and Down land on entry 0.
    case VK_UP: index = selected < 0 ? 0 : selected - 1; break;
    case VK_DOWN: index = selected + 1; break;
    case VK_PRIOR: index = selected - page; break;
    case VK_NEXT: index = selected + page; break;
    case VK_HOME:
      // With an edit field, Home and End are left to the edit to move its caret.
      if (hasEdit(handle)) return false;
      index = 0;
      break;
    case VK_END:
      if (hasEdit(handle)) return false;
      index = count - 1;
      break;
    default: return false;
  }
  // Steps are clamped to the list: Page Down from 8 with a page of 5 in 10 entries lands on 9.
  choose(handle, std::clamp(index, 0, count - 1), false);
  return true;
}

void paint(HWND handle, ComboState &state) {
  ControlPaint painting(handle, state.font);
  HDC dc = painting.dc;
  if (dc == nullptr) return;
  RECT client = painting.client;
  HBRUSH background = parentBrush(handle, dc, WM_CTLCOLOREDIT);
  RECT frame = client;
  DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  FillRect(dc, &frame, background);
  RECT button{frame.right - buttonWidth(), frame.top, frame.right, frame.bottom};
  FillRect(dc, &button, GetSysColorBrush(COLOR_BTNFACE));
  RECT edge = button;
  DrawEdge(dc, &edge, state.dropped ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  // The arrow: a small triangle pointing down.
  const int middleX = (button.left + button.right) / 2 + (state.dropped ? 1 : 0);
  // While dropped, the arrow shifts one pixel right and down, like a pressed button.
  const int middleY = (button.top + button.bottom) / 2 - 1 + (state.dropped ? 1 : 0);
  HBRUSH arrow = GetSysColorBrush(IsWindowEnabled(handle) ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  // Four rows 7, 5, 3 and 1 pixels wide, each one pixel lower, make the triangle.
  for (int row = 0; row < 4; ++row) {
    RECT line{middleX - 3 + row, middleY - 1 + row, middleX + 4 - row, middleY + row};
    FillRect(dc, &line, arrow);
  }
  // With an edit field the child edit shows the text; only the drop-down-list kind paints its
  // selection here.
  if (hasEdit(handle)) return;
  RECT item{frame.left + 1, frame.top + 1, button.left - 1, frame.bottom - 1};
  // Focused and closed, the item is highlighted; while dropped the highlight is left to the list.
  if (state.focused && !state.dropped) {
    FillRect(dc, &item, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else if (!IsWindowEnabled(handle)) {
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  }
  const std::string text = windowText(handle);
  RECT textArea{item.left + 2, item.top, item.right, item.bottom};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textArea,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void create(HWND handle, const CREATESTRUCTA &create) {
  ComboState &state = controlState<ComboState>(handle);
  // cy is the dropped height of field and list together. The window is shrunk to the field below,
  // and dropList gives the list the rest.
  state.dropHeight = create.cy;
  const DWORD style = static_cast<DWORD>(create.style);
  // Scroll bars asked for in the style belong to the drop-down list, not to the closed box.
  SetWindowLongPtrA(handle, GWL_STYLE, static_cast<LONG_PTR>(style & ~(WS_VSCROLL | WS_HSCROLL)));
  const int height = fieldHeight(handle, state);
  SetWindowPos(handle, nullptr, 0, 0, create.cx, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
  const DWORD listStyle = WS_POPUP | WS_BORDER | WS_VSCROLL | ((style & CBS_SORT) ? LBS_SORT : 0);
  // The list starts with zero height and hidden. CBS_SORT becomes LBS_SORT so the list box keeps
  // the entries in order.
  state.list = CreateWindowExA(WS_EX_TOOLWINDOW, "ComboLBox", "", listStyle, 0, 0, create.cx, 0, handle, nullptr,
                               create.hInstance, nullptr);
  // ComboListProcedure reads its combo box back from GWLP_USERDATA.
  SetWindowLongPtrA(state.list, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(handle));
  if (hasEdit(handle)) {
    RECT client{};
    GetClientRect(handle, &client);
    // The edit sits 3 pixels inside the frame and stops before the button, never narrower than 0.
    state.edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 3, 3,
                                 std::max(0, static_cast<int>(client.right) - 6 - buttonWidth()), height - 6, handle,
                                 reinterpret_cast<HMENU>(kEditId), create.hInstance, nullptr);
    // Subclassed so that its navigation keys and focus changes reach the combo box.
    SetWindowLongPtrA(state.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ComboEditProcedure));
  }
}

// A new font changes the field height, so the window is resized and the edit laid out again; the
// list takes the font without redrawing.
void setFont(HWND handle, ComboState &state, HFONT font, BOOL redraw) {
  state.font = font;
  if (state.list != nullptr) SendMessageA(state.list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  RECT rect{};
  GetClientRect(handle, &rect);
  const int height = fieldHeight(handle, state);
  SetWindowPos(handle, nullptr, 0, 0, rect.right, height, SWP_NOMOVE | SWP_NOZORDER);
  if (state.edit != nullptr) {
    SendMessageA(state.edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    MoveWindow(state.edit, 3, 3, std::max(0, static_cast<int>(rect.right) - 6 - buttonWidth()), height - 6, FALSE);
  }
  if (redraw) InvalidateRect(handle, nullptr, TRUE);
}

// The focus entering or leaving the control as a whole (the combo box or its edit field).
void focusChanged(HWND handle, bool focused, HWND other) {
  ComboState &state = controlState<ComboState>(handle);
  // Focus moving between the combo box and its own edit field is no change for the control as a
  // whole, so nothing is sent.
  if (other != nullptr && (other == handle || other == state.edit)) return;
  state.focused = focused;
  InvalidateRect(handle, nullptr, TRUE);
  // Losing the focus closes the list. The CBN_CLOSEUP handler may destroy the control, which is
  // checked before CBN_KILLFOCUS.
  if (!focused) closeList(handle);
  if (IsWindow(handle)) notifyParent(handle, focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
}

// Selection set by a program shows the new text but sends no CBN_SELCHANGE, unlike choose.
LRESULT setSelection(HWND handle, WPARAM index) {
  const LRESULT result = toList(handle, LB_SETCURSEL, index);
  showSelection(handle);
  return result;
}

}  // namespace

// The handles are copied under the lock and closed outside it, because closeList takes the same
// non-recursive mutex through forgetOpen. A combo box stays open when target is the combo box, its
// list, or one of its children such as the edit.
void closeDropDownsOutside(HWND target) {
  std::vector<HWND> open;
  {
    std::lock_guard<std::mutex> lock(openMutex);
    open = openCombos;
  }
  for (HWND combo : open) {
    WindowPtr window = windowOf(combo);
    // Only combo boxes owned by the calling thread are closed here.
    if (!window || !ownedByCallingThread(*window)) continue;
    const ComboState &state = controlState<ComboState>(combo);
    if (target == combo || target == state.list || IsChild(combo, target)) continue;
    closeList(combo);
  }
}

LRESULT CALLBACK ComboBoxProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  ComboState &state = controlState<ComboState>(handle);
  switch (message) {
    case WM_CREATE: create(handle, *reinterpret_cast<const CREATESTRUCTA *>(lParam)); return 0;
    case WM_DESTROY:
      // Clearing the list pointer makes later toList calls return CB_ERR instead of reaching a
      // destroyed window.
      forgetOpen(handle);
      state.dropped = false;
      if (state.list != nullptr) DestroyWindow(state.list);
      state.list = nullptr;
      return 0;
    // While dropped, every key, Enter and Escape included, comes to the control.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (state.dropped ? DLGC_WANTALLKEYS : 0);
    case CB_ADDSTRING: return toList(handle, LB_ADDSTRING, 0, lParam);
    case CB_INSERTSTRING: return toList(handle, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
      // Only deleting the selected entry changes the shown text, so only then is it refreshed.
      const bool wasSelected = static_cast<LRESULT>(wParam) == toList(handle, LB_GETCURSEL);
      const LRESULT result = toList(handle, LB_DELETESTRING, wParam);
      if (wasSelected && result != CB_ERR) showSelection(handle);
      return result;
    }
    case CB_RESETCONTENT:
      toList(handle, LB_RESETCONTENT);
      showSelection(handle);
      return CB_OKAY;
    case CB_GETCOUNT: return toList(handle, LB_GETCOUNT);
    case CB_GETCURSEL: return toList(handle, LB_GETCURSEL);
    case CB_SETCURSEL: return setSelection(handle, wParam);
    case CB_GETLBTEXT: return toList(handle, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return toList(handle, LB_GETTEXTLEN, wParam);
    case CB_FINDSTRINGEXACT: return toList(handle, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_FINDSTRING: return findPrefix(handle, wParam, reinterpret_cast<LPCSTR>(lParam));
    case CB_SELECTSTRING: {
      const LRESULT found = findPrefix(handle, wParam, reinterpret_cast<LPCSTR>(lParam));
      if (found != CB_ERR) setSelection(handle, static_cast<WPARAM>(found));
      return found;
    }
    case CB_GETITEMDATA: return toList(handle, LB_GETITEMDATA, wParam);
    case CB_SETITEMDATA: return toList(handle, LB_SETITEMDATA, wParam, lParam);
    case CB_GETITEMHEIGHT: return toList(handle, LB_GETITEMHEIGHT);
    case CB_SHOWDROPDOWN:
      if (wParam)
        dropList(handle);
      else
        closeList(handle);
      return TRUE;
    case CB_GETDROPPEDSTATE: return state.dropped;
    case CB_GETDROPPEDCONTROLRECT: {
      if (lParam == 0) return CB_ERR;
      RECT rect = windowRectOnScreen(handle);
      // The reported rectangle spans field and list: its height is raised to dropHeight when
      // larger, so a 21-pixel field with dropHeight 200 reports 200.
      rect.bottom = rect.top + std::max<int>(state.dropHeight, rect.bottom - rect.top);
      *reinterpret_cast<RECT *>(lParam) = rect;
      return CB_OKAY;
    }
    case CB_LIMITTEXT: return state.edit != nullptr ? SendMessageA(state.edit, EM_LIMITTEXT, wParam, 0) : CB_ERR;
    case CB_GETEDITSEL: return state.edit != nullptr ? SendMessageA(state.edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
      // LOWORD and HIWORD carry start and end; reading them as signed lets -1 reach EM_SETSEL.
      return state.edit != nullptr ? SendMessageA(state.edit, EM_SETSEL, static_cast<SHORT>(LOWORD(lParam)),
                                                  static_cast<SHORT>(HIWORD(lParam)))
                                   : CB_ERR;
    case WM_SETTEXT: {
      const char *text = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
      // Without an edit field, the text must exactly match an entry, which is then selected.
      // Otherwise CB_ERR is returned and nothing changes.
      if (state.edit == nullptr) {
        const LRESULT found = toList(handle, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam);
        if (found < 0) return CB_ERR;
        setSelection(handle, static_cast<WPARAM>(found));
        return TRUE;
      }
      state.quiet = true;
      SetWindowTextA(state.edit, text);
      state.quiet = false;
      if (WindowPtr window = windowOf(handle)) storeText(*window, text);
      return TRUE;
    }
    case WM_COMMAND:
      // The edit field's changes, told to the parent as the combo box's.
      if (reinterpret_cast<HWND>(lParam) == state.edit && state.edit != nullptr && !state.quiet) {
        if (HIWORD(wParam) == EN_CHANGE) {
          if (WindowPtr window = windowOf(handle)) storeText(*window, windowText(state.edit).c_str());
          notifyParent(handle, CBN_EDITCHANGE);
        } else if (HIWORD(wParam) == EN_UPDATE) {
          notifyParent(handle, CBN_EDITUPDATE);
        }
      }
      return 0;
    case WM_KEYDOWN: pressKey(handle, wParam); return 0;
    case WM_COPY:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR: return state.edit != nullptr ? SendMessageA(state.edit, message, wParam, lParam) : 0;
    case WM_CHAR: {
      if (state.edit != nullptr) return SendMessageA(state.edit, WM_CHAR, wParam, lParam);
      // Without an edit field, a typed character selects the next entry after the current one that
      // begins with it.
      const char prefix[2] = {static_cast<char>(wParam), '\0'};
      const LRESULT found = findPrefix(handle, static_cast<WPARAM>(toList(handle, LB_GETCURSEL)), prefix);
      if (found != CB_ERR) choose(handle, static_cast<int>(found), false);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A click takes the focus unless the combo box or its edit already has it, then toggles the
      // list.
      if (GetFocus() != handle && GetFocus() != state.edit) SetFocus(handle);
      if (state.dropped)
        closeList(handle);
      else
        dropList(handle);
      return 0;
    case WM_SETFOCUS:
      // The focus is handed to the edit with all its text selected; focusChanged then runs from
      // ComboEditProcedure's WM_SETFOCUS instead of here.
      if (state.edit != nullptr) {
        SetFocus(state.edit);
        SendMessageA(state.edit, EM_SETSEL, 0, -1);
        return 0;
      }
      focusChanged(handle, true, reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_KILLFOCUS: focusChanged(handle, false, reinterpret_cast<HWND>(wParam)); return 0;
    case WM_SETFONT: setFont(handle, state, reinterpret_cast<HFONT>(wParam), static_cast<BOOL>(lParam)); return 0;
    case WM_ENABLE:
      if (state.edit != nullptr) EnableWindow(state.edit, static_cast<BOOL>(wParam));
      InvalidateRect(handle, nullptr, TRUE);
      return 0;
    case WM_PAINT: paint(handle, state); return 0;
    default: {
      LRESULT result;
      if (commonControlMessage(handle, message, wParam, lParam, state.font, &result)) return result;
      return DefWindowProcA(handle, message, wParam, lParam);
    }
  }
}

// The edit field of CBS_DROPDOWN: an edit whose focus counts as the combo
// box's and whose up and down keys move the combo box's selection.
LRESULT CALLBACK ComboEditProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND combo = GetParent(handle);
  switch (message) {
    case WM_GETDLGCODE:
      // Adds DLGC_WANTALLKEYS to the edit's own code while the list is dropped.
      return EditProcedure(handle, message, wParam, lParam) |
             (SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) ? DLGC_WANTALLKEYS : 0);
    case WM_KEYDOWN:
      // Arrow, page and F4 keys always go to the combo box. Enter and Escape go there only while
      // the list is dropped; otherwise the edit handles them.
      if (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_PRIOR || wParam == VK_NEXT || wParam == kKeyF4 ||
          ((wParam == VK_RETURN || wParam == VK_ESCAPE) && SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0))) {
        pressKey(combo, wParam);
        return 0;
      }
      return EditProcedure(handle, message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      EditProcedure(handle, message, wParam, lParam);
      // wParam is the other window, which lets focusChanged ignore moves between the edit and its
      // combo box.
      if (IsWindow(combo)) focusChanged(combo, message == WM_SETFOCUS, reinterpret_cast<HWND>(wParam));
      return 0;
    default: return EditProcedure(handle, message, wParam, lParam);
  }
}

// The drop-down list: a list box whose clicks choose for its combo box
// without taking the focus from it.
LRESULT CALLBACK ComboListProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND combo = reinterpret_cast<HWND>(GetWindowLongPtrA(handle, GWLP_USERDATA));
  switch (message) {
    // A click on the dropped list leaves the dialog active, or the list would close.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (combo == nullptr) return 0;
      RECT client{};
      GetClientRect(handle, &client);
      const POINT point{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
      const int rowHeight = static_cast<int>(std::max<LRESULT>(1, SendMessageA(handle, LB_GETITEMHEIGHT, 0, 0)));
      // The row is the top index plus y divided by the row height: top 3, y 40 and 16-pixel rows
      // give row 5. A click on a real row chooses it and closes the list; any other click only
      // closes it.
      const int index = static_cast<int>(SendMessageA(handle, LB_GETTOPINDEX, 0, 0)) + point.y / rowHeight;
      if (PtInRect(&client, point) && index < SendMessageA(handle, LB_GETCOUNT, 0, 0)) {
        choose(combo, index, true);
      } else {
        closeList(combo);
      }
      return 0;
    }
    // These are swallowed so that the list box's own handling of them never runs.
    case WM_LBUTTONUP:
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return 0;
    // Keys reaching the list are handled by its combo box, which moves the selection.
    case WM_KEYDOWN: return combo != nullptr ? ComboBoxProcedure(combo, message, wParam, lParam) : 0;
    default: return ListBoxProcedure(handle, message, wParam, lParam);
  }
}

}  // namespace winlayer::user32

using namespace winlayer::user32;

BOOL WINAPI GetComboBoxInfo(HWND combo, PCOMBOBOXINFO info) {
  WindowPtr window = checkedWindow(combo);
  if (!window || info == nullptr) return FALSE;
  // Only ComboBox windows carry a ComboState, so other windows are refused before it is read.
  if (strcasecmp(window->windowClass->name.c_str(), "ComboBox") != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const ComboState &state = controlState<ComboState>(combo);
  RECT client{};
  GetClientRect(combo, &client);
  // The parts are computed from the client rectangle: the button sits inside 2-pixel edges at the
  // right, and the item area sits 3 pixels inside, ending left of the button.
  info->rcButton = {client.right - 2 - buttonWidth(), 2, client.right - 2, client.bottom - 2};
  info->rcItem = {3, 3, info->rcButton.left - 1, client.bottom - 3};
  info->stateButton = state.dropped ? 0x00000008 /* pressed */ : 0;
  info->hwndCombo = combo;
  // The item window is the edit field when there is one, else the combo box itself.
  info->hwndItem = state.edit != nullptr ? state.edit : combo;
  info->hwndList = state.list;
  return TRUE;
}
