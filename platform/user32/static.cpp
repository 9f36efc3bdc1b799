// The static class: text, icons, bitmaps, rectangles and frames.
#include "control_common.h"
#include "controls.h"

namespace winlayer::user32 {
namespace {

struct StaticState {
  HFONT font = nullptr;
  HANDLE image = nullptr;  // HICON for SS_ICON, HBITMAP for SS_BITMAP
};

UINT kindOf(HWND handle) { return windowStyle(handle) & SS_TYPEMASK; }

// The picture of SS_ICON and SS_BITMAP statics is named by the window text
// (a name, or a number from a dialog template) in the window's module.
void loadImage(HWND handle, const CREATESTRUCTA *create) {
  StaticState &state = controlState<StaticState>(handle);
  const UINT kind = kindOf(handle);
  if ((kind != SS_ICON && kind != SS_BITMAP) || create == nullptr || create->lpszName == nullptr) return;
  // A numeric resource name from IS_INTRESOURCE is not a real pointer and must not be read, so
  // only a real string is checked for being empty; an empty name loads nothing and leaves the
  // image null.
  if (!IS_INTRESOURCE(create->lpszName) && create->lpszName[0] == '\0') return;
  if (kind == SS_ICON) {
    state.image = LoadIconA(create->hInstance, create->lpszName);
    // A null module makes LoadIconA look among the system's stock icons, so a name that the
    // window's own module lacks can still find a picture; bitmaps get no such second try.
    if (state.image == nullptr) state.image = LoadIconA(nullptr, create->lpszName);
  } else {
    state.image = LoadBitmapA(create->hInstance, create->lpszName);
  }
}

void drawBitmap(HDC dc, HBITMAP bitmap, const RECT &client, bool center) {
  BITMAP info{};
  // GetObjectA returns 0 for a handle that does not describe a bitmap; nothing is drawn then.
  if (GetObjectA(bitmap, sizeof info, &info) == 0) return;
  HDC memory = CreateCompatibleDC(dc);
  // The bitmap has to be selected into a memory DC before BitBlt can copy from it. The old object
  // is put back before DeleteDC so the bitmap is not left selected in a DC that is being deleted.
  HGDIOBJ old = SelectObject(memory, bitmap);
  int x = 0, y = 0;
  // Centring takes client.right and client.bottom as the width and height. A 32 x 32 bitmap in a
  // 100 x 60 client lands at (34, 14); a bitmap larger than the client gets negative offsets and
  // is cut equally on both sides.
  if (center) {
    x = (client.right - info.bmWidth) / 2;
    y = (client.bottom - info.bmHeight) / 2;
  }
  BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

void paint(HWND handle) {
  StaticState &state = controlState<StaticState>(handle);
  ControlPaint painting(handle, state.font);
  HDC dc = painting.dc;
  // When the painting object has no DC there is nothing to draw on, so even the SS_SUNKEN edge is
  // skipped.
  if (dc == nullptr) return;
  RECT client = painting.client;
  const DWORD style = windowStyle(handle);
  const UINT kind = style & SS_TYPEMASK;
  // The kind is one value of the masked style bits, not a set of flags, so exactly one case runs.
  switch (kind) {
    case SS_BLACKRECT: FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
    case SS_GRAYRECT: FillRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW)); break;
    case SS_WHITERECT: FillRect(dc, &client, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); break;
    case SS_BLACKFRAME: FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
    case SS_GRAYFRAME: FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW)); break;
    case SS_WHITEFRAME: FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); break;
    case SS_ETCHEDFRAME: DrawEdge(dc, &client, EDGE_ETCHED, BF_RECT); break;
    case SS_ETCHEDHORZ: DrawEdge(dc, &client, EDGE_ETCHED, BF_TOP); break;
    case SS_ETCHEDVERT: DrawEdge(dc, &client, EDGE_ETCHED, BF_LEFT); break;
    case SS_ICON:
      // The brush the parent picks for WM_CTLCOLORSTATIC fills the whole client first, so any area
      // the picture leaves uncovered, and the whole client when there is no picture, shows the
      // parent's colours.
      FillRect(dc, &client, parentBrush(handle, dc, WM_CTLCOLORSTATIC));
      // Icons are always drawn at the top left; SS_CENTERIMAGE is only read for bitmaps and text.
      if (state.image != nullptr) DrawIcon(dc, 0, 0, static_cast<HICON>(state.image));
      break;
    case SS_BITMAP:
      FillRect(dc, &client, parentBrush(handle, dc, WM_CTLCOLORSTATIC));
      if (state.image != nullptr) drawBitmap(dc, static_cast<HBITMAP>(state.image), client, style & SS_CENTERIMAGE);
      break;
    // Owner-drawn statics get nothing painted here, apart from the sunken edge below.
    case SS_OWNERDRAW: break;
    default: {
      HBRUSH background = parentBrush(handle, dc, WM_CTLCOLORSTATIC);
      FillRect(dc, &client, background);
      if (!IsWindowEnabled(handle)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
      // Any kind not matched above ends up here, and the ones other than SS_CENTER and SS_RIGHT
      // align left. For example, SS_CENTER with SS_CENTERIMAGE gives DT_CENTER, DT_WORDBREAK,
      // DT_EXPANDTABS, DT_VCENTER and DT_SINGLELINE. DT_VCENTER only takes effect on a single
      // line, which is why DT_SINGLELINE is added with it.
      UINT format = kind == SS_CENTER ? DT_CENTER : kind == SS_RIGHT ? DT_RIGHT : DT_LEFT;
      if (kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT) format |= DT_WORDBREAK | DT_EXPANDTABS;
      if (kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP) format |= DT_SINGLELINE;
      if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
      if (style & SS_CENTERIMAGE) format |= DT_VCENTER | DT_SINGLELINE;
      const std::string text = windowText(handle);
      DrawTextA(dc, text.c_str(), -1, &client, format);
    }
  }
  // The edge is drawn after the content so that it lies on top, and this is done for every kind.
  if (style & SS_SUNKEN) DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
}

// The previous handle goes back to the caller and is not destroyed here. Erasing the whole client
// on the next paint clears any trace of a larger old picture.
HANDLE swapImage(HWND handle, HANDLE image) {
  StaticState &state = controlState<StaticState>(handle);
  HANDLE old = state.image;
  state.image = image;
  InvalidateRect(handle, nullptr, TRUE);
  return old;
}

}  // namespace

LRESULT CALLBACK StaticProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Creation always goes on, even when no picture could be loaded.
    case WM_CREATE: loadImage(handle, reinterpret_cast<const CREATESTRUCTA *>(lParam)); return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    // Without SS_NOTIFY, HTTRANSPARENT passes mouse input on to the window beneath, so only a
    // notifying static receives the button release below.
    case WM_NCHITTEST: return (windowStyle(handle) & SS_NOTIFY) ? 1 /* HTCLIENT */ : -1 /* HTTRANSPARENT */;
    case WM_LBUTTONUP:
      if (windowStyle(handle) & SS_NOTIFY) notifyParent(handle, 0 /* STN_CLICKED */);
      return 0;
    // STM_SETICON carries the handle in wParam and STM_SETIMAGE carries it in lParam. Both write
    // the single image slot without checking the handle against the static's kind.
    case STM_SETICON: return reinterpret_cast<LRESULT>(swapImage(handle, reinterpret_cast<HANDLE>(wParam)));
    case STM_GETICON: return reinterpret_cast<LRESULT>(controlState<StaticState>(handle).image);
    case STM_SETIMAGE: return reinterpret_cast<LRESULT>(swapImage(handle, reinterpret_cast<HANDLE>(lParam)));
    case STM_GETIMAGE: return reinterpret_cast<LRESULT>(controlState<StaticState>(handle).image);
    case WM_PAINT: paint(handle); return 0;
    default: {
      LRESULT result;
      // Messages shared among the controls go to commonControlMessage, together with the state's
      // font field; anything it does not claim falls through to DefWindowProcA.
      if (commonControlMessage(handle, message, wParam, lParam, controlState<StaticState>(handle).font, &result))
        return result;
      return DefWindowProcA(handle, message, wParam, lParam);
    }
  }
}

}  // namespace winlayer::user32
