// The button class: push buttons, check boxes, radio buttons and group boxes.
#include <cmath>

#include "control_common.h"
#include "controls.h"

namespace winlayer::user32 {
namespace {

// Per-button state found through controlState. check holds a BST_ value, pushed makes the button
// draw sunken, focused adds the focus rectangle, and font is handed to ControlPaint.
struct ButtonState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
  HFONT font = nullptr;
};

UINT kindOf(HWND handle) { return windowStyle(handle) & BS_TYPEMASK; }

bool isCheckBox(UINT kind) {
  return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}
bool isRadio(UINT kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

// An auto radio button unchecks the others of its group (up to the next WS_GROUP).
void checkInGroup(HWND handle) {
  HWND parent = GetParent(handle);
  if (parent == nullptr) return;
  // The walk follows GetNextDlgGroupItem around the group until it returns to this button or gives
  // null. Only auto radio buttons are unchecked, and plain radio buttons keep their state.
  for (HWND other = GetNextDlgGroupItem(parent, handle, FALSE); other != nullptr && other != handle;
       other = GetNextDlgGroupItem(parent, other, FALSE)) {
    if (kindOf(other) == BS_AUTORADIOBUTTON) SendMessageA(other, BM_SETCHECK, BST_UNCHECKED, 0);
  }
  // This button is checked last, so it ends up checked even when the group walk passes over it.
  SendMessageA(handle, BM_SETCHECK, BST_CHECKED, 0);
}

void click(HWND handle) {
  ButtonState &state = controlState<ButtonState>(handle);
  switch (kindOf(handle)) {
    case BS_AUTOCHECKBOX:
      SendMessageA(handle, BM_SETCHECK, state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
      break;
    // Cycles 0, 1, 2, 0, which is unchecked, then checked, then indeterminate, then unchecked
    // again.
    case BS_AUTO3STATE: SendMessageA(handle, BM_SETCHECK, (state.check + 1) % 3, 0); break;
    case BS_AUTORADIOBUTTON: checkInGroup(handle); break;
    default: break;
  }
  // BN_CLICKED goes to the parent for every kind that reaches click, including push buttons.
  notifyParent(handle, BN_CLICKED);
}

// A 12-pixel round button in two rims, like the sunken box of a check box:
// shadow and dark shadow on the upper left, highlight and face on the lower
// right, white inside, a round dot when checked.
void drawRadio(HDC dc, RECT box, UINT check) {
  for (int row = 0; row < 12; ++row)
    for (int column = 0; column < 12; ++column) {
      // Each pixel's centre is measured from the circle's centre at (6, 6). For example, column 0,
      // row 6 gives dx -5.5 and dy 0.5, a distance of about 5.52, which falls in the outer rim.
      const double dx = column + 0.5 - 6, dy = row + 0.5 - 6;
      const double distance = std::sqrt(dx * dx + dy * dy);
      if (distance >= 6) continue;
      // The diagonal column + row = 11 splits the dark upper-left half from the light lower-right
      // half.
      const bool upperLeft = column + row < 11;
      int color = COLOR_WINDOW;
      // Distances of 5 to 6 form the outer rim and 4 to 5 the inner rim; inside that is window
      // colour, with a dot of radius 2 when the button is not unchecked.
      if (distance >= 5)
        color = upperLeft ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
      else if (distance >= 4)
        color = upperLeft ? COLOR_3DDKSHADOW : COLOR_BTNFACE;
      else if (check != BST_UNCHECKED && distance < 2)
        color = COLOR_WINDOWTEXT;
      SetPixel(dc, box.left + column, box.top + row, GetSysColor(color));
    }
}

void drawBox(HDC dc, RECT box, UINT check, bool radio) {
  if (radio) {
    drawRadio(dc, box, check);
    return;
  }
  FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
  RECT edge = box;
  DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
  if (check == BST_UNCHECKED) return;
  HBRUSH mark = GetSysColorBrush(check == BST_INDETERMINATE ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
  // A tick of three strokes, as in the 95 check box.
  for (int i = 0; i < 7; ++i) {
    int x = box.left + 3 + i;
    // For i = 0 to 6, the stroke tops run 5, 6, 7, 8, 7, 6, 5 below the box top across columns 3
    // to 9, each stroke 3 pixels tall. The lowest point of the tick is at column 6.
    int y = i < 3 ? box.top + 5 + i : box.top + 9 - (i - 2);
    RECT stroke{x, y, x + 1, y + 3};
    FillRect(dc, &stroke, mark);
  }
}

void paint(HWND handle) {
  ButtonState &state = controlState<ButtonState>(handle);
  ControlPaint painting(handle, state.font);
  HDC dc = painting.dc;
  if (dc == nullptr) return;
  const RECT client = painting.client;
  const UINT kind = kindOf(handle);
  HBRUSH background = parentBrush(handle, dc, WM_CTLCOLORBTN);
  const bool enabled = IsWindowEnabled(handle);
  SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  const std::string text = windowText(handle);
  if (kind == BS_GROUPBOX) {
    FillRect(dc, &client, background);
    SIZE extent{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    // The frame starts half a text height down, so the etched line runs through the middle of the
    // caption.
    RECT frame{client.left, client.top + extent.cy / 2, client.right, client.bottom};
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (!text.empty()) {
      // The caption area is cleared from 8 to 12 + width pixels in, and the text is drawn from 10,
      // so the frame line is cut 2 pixels on each side of the text.
      RECT label{client.left + 8, client.top, client.left + 12 + extent.cx, client.top + extent.cy};
      FillRect(dc, &label, background);
      label.left += 2;
      DrawTextA(dc, text.c_str(), -1, &label, DT_LEFT | DT_TOP | DT_SINGLELINE);
    }
  } else if (isCheckBox(kind) || isRadio(kind)) {
    FillRect(dc, &client, background);
    const int middle = (client.top + client.bottom) / 2;
    // A 13-pixel box centred vertically, from middle - 6 to middle + 7.
    RECT box{client.left, middle - 6, client.left + 13, middle + 7};
    drawBox(dc, box, state.check, isRadio(kind));
    // The text starts 17 pixels in, 4 pixels past the box.
    RECT label{client.left + 17, client.top, client.right, client.bottom};
    DrawTextA(dc, text.c_str(), -1, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (state.focused) {
      // Around the text only, one pixel out.
      RECT focus = label;
      DrawTextA(dc, text.c_str(), -1, &focus, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
      const int height = focus.bottom - focus.top;
      // DT_CALCRECT only measures the text. The measured rectangle is centred vertically to match
      // the DT_VCENTER text, then grown by one pixel and clipped to the client area.
      focus.top = (label.top + label.bottom - height) / 2;
      focus.bottom = focus.top + height;
      InflateRect(&focus, 1, 1);
      IntersectRect(&focus, &focus, &client);
      DrawFocusRect(dc, &focus);
    }
  } else {
    RECT face = client;
    FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
    const bool isDefault = kind == BS_DEFPUSHBUTTON;
    if (isDefault) {
      // A default push button gets an extra outer frame, and its face shrinks by one pixel inside
      // it.
      FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
      InflateRect(&face, -1, -1);
    }
    RECT edge = face;
    DrawEdge(dc, &edge, state.pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    RECT label = face;
    if (state.pushed) OffsetRect(&label, 1, 1);
    DrawTextA(dc, text.c_str(), -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (state.focused) {
      RECT focus = face;
      InflateRect(&focus, -3, -3);
      DrawFocusRect(dc, &focus);
    }
  }
}

}  // namespace

LRESULT CALLBACK ButtonProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  ButtonState &state = controlState<ButtonState>(handle);
  const UINT kind = kindOf(handle);
  switch (message) {
    case WM_GETDLGCODE:
      if (kind == BS_GROUPBOX) return DLGC_STATIC;
      if (isRadio(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (kind == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      return DLGC_BUTTON;
    // Kinds that cannot be checked always report unchecked.
    case BM_GETCHECK: return isCheckBox(kind) || isRadio(kind) ? state.check : BST_UNCHECKED;
    case BM_SETCHECK:
      if (!isCheckBox(kind) && !isRadio(kind)) return 0;
      // Only the low two bits of wParam are kept, and only a real change repaints.
      if (state.check != (wParam & 3)) {
        state.check = wParam & 3;
        InvalidateRect(handle, nullptr, TRUE);
      }
      return 0;
    case BM_GETSTATE: return state.check | (state.pushed ? BST_PUSHED : 0) | (state.focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      state.pushed = wParam != 0;
      InvalidateRect(handle, nullptr, TRUE);
      return 0;
    case BM_SETSTYLE:
      // Only the type bits of the style are replaced; a non-zero lParam asks for a repaint.
      SetWindowLongPtrA(handle, GWL_STYLE, (windowStyle(handle) & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK));
      if (lParam) InvalidateRect(handle, nullptr, TRUE);
      return 0;
    case BM_CLICK:
      // A disabled button ignores BM_CLICK.
      if (IsWindowEnabled(handle)) click(handle);
      return 0;
    case WM_LBUTTONDOWN:
      if (kind == BS_GROUPBOX) return 0;
      SetFocus(handle);
      state.pushed = true;
      InvalidateRect(handle, nullptr, TRUE);
      return 0;
    case WM_LBUTTONUP: {
      // A release clicks only if a press started on this button. The coordinates are read as
      // signed values, so a release left of or above the button is negative, falls outside the
      // client area and gives no click.
      if (!state.pushed) return 0;
      state.pushed = false;
      InvalidateRect(handle, nullptr, TRUE);
      RECT client;
      GetClientRect(handle, &client);
      POINT point{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
      if (PtInRect(&client, point)) click(handle);
      return 0;
    }
    case WM_KEYDOWN:
      // The space key mirrors the mouse: pressing it sinks the button, and releasing it clicks.
      if (wParam == VK_SPACE && kind != BS_GROUPBOX) {
        state.pushed = true;
        InvalidateRect(handle, nullptr, TRUE);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && state.pushed) {
        state.pushed = false;
        InvalidateRect(handle, nullptr, TRUE);
        click(handle);
      }
      return 0;
    case WM_SETFOCUS:
      state.focused = true;
      InvalidateRect(handle, nullptr, TRUE);
      return 0;
    case WM_KILLFOCUS:
      state.focused = false;
      // Losing focus cancels a press, so a later mouse-up or space release does not click.
      state.pushed = false;
      InvalidateRect(handle, nullptr, TRUE);
      return 0;
    case WM_PAINT: paint(handle); return 0;
    default: {
      LRESULT result;
      // Any other message goes first to commonControlMessage and falls back to DefWindowProcA when
      // that does not handle it.
      if (commonControlMessage(handle, message, wParam, lParam, state.font, &result)) return result;
      return DefWindowProcA(handle, message, wParam, lParam);
    }
  }
}

}  // namespace winlayer::user32
