// Drawing objects: the handle registry, stock objects, pens and brushes, and
// selecting, inspecting and deleting objects.
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "gdi.h"

namespace winlayer::gdi {
namespace {

// Holds every live handle, stock objects included, and lookupAny treats any pointer not in it as
// invalid. It is allocated once and never destroyed, so it stays usable even in code that runs at
// program exit.
std::unordered_set<Object *> &liveObjects() {
  static auto *objects = new std::unordered_set<Object *>;
  return *objects;
}

// In the stock table only NULL_BRUSH is hollow, and GetObjectA reports a hollow brush as BS_NULL.
Brush *makeStockBrush(COLORREF color, bool hollow) {
  auto *brush = new Brush;
  brush->color = color;
  brush->hollow = hollow;
  return brush;
}

Pen *makeStockPen(COLORREF color, int style) {
  auto *pen = new Pen;
  pen->color = color;
  pen->style = style;
  return pen;
}

Font *makeStockFont(LONG height, LONG weight, BYTE pitch, const char *face) {
  auto *font = new Font;
  font->logfont.lfHeight = height;
  font->logfont.lfWeight = weight;
  font->logfont.lfPitchAndFamily = pitch;
  // Copies at most LF_FACESIZE - 1 characters of the face name, so this call never writes the last
  // byte of lfFaceName.
  std::strncpy(font->logfont.lfFaceName, face, LF_FACESIZE - 1);
  return font;
}

Palette *makeDefaultPalette() {
  auto *palette = new Palette;
  const std::vector<uint32_t> &system = systemPalette();
  // These 20 indices are the system palette's fixed slots, 0 to 9 and 246 to 255, which
  // SystemPalette::reset fills with the static colours. The slots in between are not read.
  for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255}) {
    uint32_t rgb = system[i];
    // Each 0xRRGGBB value is split into red, green and blue bytes, with flags 0.
    palette->entries.push_back(PALETTEENTRY{BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb), 0});
  }
  return palette;
}

std::vector<Object *> &stockTable() {
  static std::vector<Object *> *table = [] {
    // The table is sized to DEFAULT_GUI_FONT + 1 and indexed by the stock constants, and any index
    // with no stock object stays null.
    auto *objects = new std::vector<Object *>(DEFAULT_GUI_FONT + 1, nullptr);
    auto &t = *objects;
    t[WHITE_BRUSH] = makeStockBrush(RGB(255, 255, 255), false);
    t[LTGRAY_BRUSH] = makeStockBrush(RGB(192, 192, 192), false);
    t[GRAY_BRUSH] = makeStockBrush(RGB(128, 128, 128), false);
    t[DKGRAY_BRUSH] = makeStockBrush(RGB(64, 64, 64), false);
    t[BLACK_BRUSH] = makeStockBrush(RGB(0, 0, 0), false);
    t[NULL_BRUSH] = makeStockBrush(0, true);
    t[WHITE_PEN] = makeStockPen(RGB(255, 255, 255), PS_SOLID);
    t[BLACK_PEN] = makeStockPen(RGB(0, 0, 0), PS_SOLID);
    t[NULL_PEN] = makeStockPen(0, PS_NULL);
    t[OEM_FIXED_FONT] = makeStockFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Terminal");
    t[ANSI_FIXED_FONT] = makeStockFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier");
    t[ANSI_VAR_FONT] = makeStockFont(12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    t[SYSTEM_FONT] = makeStockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
    t[DEVICE_DEFAULT_FONT] = makeStockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
    t[DEFAULT_PALETTE] = makeDefaultPalette();
    t[SYSTEM_FIXED_FONT] = makeStockFont(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys");
    t[DEFAULT_GUI_FONT] = makeStockFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    // Marking each object stock makes DeleteObject leave it alone. Adding it to the live set lets
    // handle lookups accept it.
    for (Object *object : t) {
      if (!object) continue;
      object->stock = true;
      liveObjects().insert(object);
    }
    return objects;
  }();
  return *table;
}

}  // namespace

// The mutex is recursive, so a thread that already holds it can lock it again. It is never
// destroyed.
std::recursive_mutex &lock() {
  static auto *mutex = new std::recursive_mutex;
  return *mutex;
}

void registerObject(Object *object) { liveObjects().insert(object); }
void forgetObject(Object *object) { liveObjects().erase(object); }

Object *lookupAny(HGDIOBJ handle) {
  // Builds the stock table on first use, so the stock objects are in the live set before any
  // handle is checked.
  stockTable();
  auto *object = static_cast<Object *>(handle);
  // A handle is rejected when it is null, not in the live set, or deleted while still selected. An
  // object in that last state stays alive for the DCs that hold it, but it can no longer be
  // selected, queried or deleted again.
  if (!handle || !liveObjects().count(object) || object->deletePending) return nullptr;
  return object;
}

Object *lookup(HGDIOBJ handle, Kind kind) {
  Object *object = lookupAny(handle);
  return object && object->kind == kind ? object : nullptr;
}

DeviceContext *dcFromHandle(HDC dc) {
  return static_cast<DeviceContext *>(lookup(reinterpret_cast<HGDIOBJ>(dc), Kind::DC));
}

// Both out-of-range indices and gaps in the table give null.
Object *stockObject(int index) {
  const auto &table = stockTable();
  return index >= 0 && index < static_cast<int>(table.size()) ? table[index] : nullptr;
}

// A 1x1, 1-bit stock bitmap, built and registered on the first call. Because it is stock,
// SelectObject lets it sit in several memory DCs at once and DeleteObject never frees it.
Bitmap *defaultBitmap() {
  static Bitmap *bitmap = [] {
    auto *b = new Bitmap;
    b->stock = true;
    b->bitsPerPixel = 1;
    b->surface.width = b->surface.height = 1;
    b->surface.depth = 1;
    b->surface.pixels.assign(1, 0);
    registerObject(b);
    return b;
  }();
  return bitmap;
}

// Undoes one selection, and the count never drops below zero. The object is freed here only when
// DeleteObject was called while it was selected and this was its last selection, so a pending
// delete completes when the last DC lets go.
void releaseSelection(Object *object) {
  if (!object) return;
  if (object->selections > 0) --object->selections;
  if (object->selections == 0 && object->deletePending) {
    forgetObject(object);
    delete object;
  }
}

}  // namespace winlayer::gdi

using namespace winlayer::gdi;

namespace {

// Counts the new selection before storing it, while the previous object keeps its count until
// previousHandle releases it. Selecting the object already in the slot therefore adds one and then
// removes one, which leaves its count unchanged and never frees it.
template <typename T>
T *swapSelected(T *&slot, T *incoming) {
  T *previous = slot;
  ++incoming->selections;
  slot = incoming;
  return previous;
}

HGDIOBJ previousHandle(Object *previous) {
  if (!previous) return nullptr;
  // The handle is taken before the release because releasing can free the object.
  HGDIOBJ handle = handleOf(previous);
  releaseSelection(previous);
  return handle;
}

}  // namespace

HGDIOBJ WINAPI GetStockObject(int index) {
  GDI_LOCK;
  return stockObject(index);
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
  GDI_LOCK;
  auto *brush = new Brush;
  brush->color = color;
  registerObject(brush);
  return brush;
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH *description) {
  if (!description) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  GDI_LOCK;
  auto *brush = new Brush;
  brush->color = description->lbColor;
  // Only BS_NULL is told apart, and every other style becomes a solid brush of lbColor.
  brush->hollow = description->lbStyle == BS_NULL;
  registerObject(brush);
  return brush;
}

HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
  GDI_LOCK;
  auto *pen = new Pen;
  pen->style = style;
  // Widths of zero or below become 1, so CreatePen(PS_SOLID, 0, color) gives a pen 1 wide.
  pen->width = std::max(1, width);
  pen->color = color;
  registerObject(pen);
  return pen;
}

HGDIOBJ WINAPI SelectObject(HDC dcHandle, HGDIOBJ handle) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(dcHandle);
  // Uses lookupAny rather than lookup because the switch below dispatches on the kind.
  Object *object = lookupAny(handle);
  if (!dc || !object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  DCState &state = dc->state;
  switch (object->kind) {
    case Kind::Pen: return previousHandle(swapSelected(state.pen, static_cast<Pen *>(object)));
    case Kind::Brush: return previousHandle(swapSelected(state.brush, static_cast<Brush *>(object)));
    case Kind::Font: return previousHandle(swapSelected(state.font, static_cast<Font *>(object)));
    case Kind::Bitmap: {
      auto *bitmap = static_cast<Bitmap *>(object);
      // A bitmap lives in one memory DC at a time.
      if (dc->type != DeviceContext::Type::Memory || (bitmap->selections > 0 && bitmap != dc->bitmap && !bitmap->stock))
        return nullptr;
      // Reselecting the DC's own bitmap returns it without touching its count. Otherwise the new
      // bitmap is counted, the outgoing one is passed to syncSurfaceToSection before attachBitmap
      // replaces it, and the outgoing handle is returned after its release.
      Bitmap *previous = dc->bitmap;
      if (previous == bitmap) return bitmap;
      ++bitmap->selections;
      if (previous) syncSurfaceToSection(*previous);
      attachBitmap(*dc, bitmap);
      return previousHandle(previous);
    }
    // The clip result is returned cast to a handle, so 0 means failure and the region kinds come
    // back as small integer values.
    case Kind::Region:
      // Selecting a region clips to it and answers the kind of clip left.
      return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(dcHandle, handle)));
    // DC handles also land here; they get null and no error code is set.
    default: return nullptr;  // palettes go through SelectPalette
  }
}

BOOL WINAPI DeleteObject(HGDIOBJ handle) {
  GDI_LOCK;
  Object *object = lookupAny(handle);
  // DCs cannot be deleted through this call, and handles already pending deletion fail because
  // lookupAny hides them.
  if (!object || object->kind == Kind::DC) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Stock objects report success but are never freed.
  if (object->stock) return TRUE;
  if (object->selections > 0) {
    // Freed when the last DC lets go of it, so no DC ever points at freed memory.
    object->deletePending = true;
    return TRUE;
  }
  forgetObject(object);
  delete object;
  return TRUE;
}

DWORD WINAPI GetObjectType(HGDIOBJ handle) {
  GDI_LOCK;
  Object *object = lookupAny(handle);
  // Gives 0 for handles that are invalid or pending deletion.
  if (!object) return 0;
  switch (object->kind) {
    case Kind::Pen: return OBJ_PEN;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Font: return OBJ_FONT;
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Palette: return OBJ_PAL;
    case Kind::Region: return OBJ_REGION;
    case Kind::DC:
      // Memory DCs report OBJ_MEMDC and every other DC type reports OBJ_DC.
      return static_cast<DeviceContext *>(object)->type == DeviceContext::Type::Memory ? OBJ_MEMDC : OBJ_DC;
  }
  return 0;
}

// Returns the DC's current selections as handles without changing their counts. An unknown type or
// a bad DC gives null.
HGDIOBJ WINAPI GetCurrentObject(HDC dcHandle, UINT type) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(dcHandle);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN: return dc->state.pen;
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_FONT: return dc->state.font;
    case OBJ_PAL: return dc->state.palette;
    case OBJ_BITMAP: return dc->bitmap;
    default: return nullptr;
  }
}

namespace {

// A null buffer asks for the record size. Otherwise at most size bytes are copied and the number
// copied is returned, so a 4-byte buffer for a LOGPEN gets the first 4 bytes and 4. A size of zero
// or below copies nothing and returns 0.
int copyOut(const void *record, int recordSize, int size, LPVOID buffer) {
  if (!buffer) return recordSize;
  int copied = std::min(size, recordSize);
  if (copied <= 0) return 0;
  std::memcpy(buffer, record, copied);
  return copied;
}

int bitmapRecord(const Bitmap &bitmap, int size, LPVOID buffer) {
  BITMAP record{};
  record.bmType = 0;
  record.bmWidth = bitmap.surface.width;
  record.bmHeight = bitmap.surface.height;
  // A bitmap without a fixed depth takes the depth of its surface, and a surface depth of 0
  // follows the screen.
  int bits = bitmap.bitsPerPixel ? bitmap.bitsPerPixel : effectiveDepth(bitmap.surface);
  // Device bitmap rows are padded to 2 bytes: width 10 at 1 bit gives (10 + 15) / 16 * 2 = 2
  // bytes.
  record.bmWidthBytes = ((bitmap.surface.width * bits + 15) / 16) * 2;
  record.bmPlanes = 1;
  record.bmBitsPixel = static_cast<WORD>(bits);
  // DIB section rows are padded to 4 bytes instead, so width 10 at 24 bits gives (240 + 31) / 32 *
  // 4 = 32 bytes. bmBits points at the section's own bits.
  if (!bitmap.sectionBits.empty()) {
    record.bmWidthBytes = ((bitmap.surface.width * bitmap.bitsPerPixel + 31) / 32) * 4;
    record.bmBits = const_cast<uint8_t *>(bitmap.sectionBits.data());
    // The full DIBSECTION is written only when a buffer exists and is large enough, with its
    // header copied from the front of sectionInfo. Otherwise only the BITMAP part goes out.
    if (size >= static_cast<int>(sizeof(DIBSECTION)) && buffer) {
      DIBSECTION section{};
      section.dsBm = record;
      std::memcpy(&section.dsBmih, bitmap.sectionInfo.data(), sizeof(BITMAPINFOHEADER));
      return copyOut(&section, sizeof section, size, buffer);
    }
  }
  return copyOut(&record, sizeof record, size, buffer);
}

}  // namespace

int WINAPI GetObjectA(HGDIOBJ handle, int size, LPVOID buffer) {
  GDI_LOCK;
  Object *object = lookupAny(handle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  switch (object->kind) {
    case Kind::Pen: {
      auto *pen = static_cast<Pen *>(object);
      // The pen width travels in the x field of lopnWidth.
      LOGPEN record{static_cast<UINT>(pen->style), POINT{pen->width, 0}, pen->color};
      return copyOut(&record, sizeof record, size, buffer);
    }
    case Kind::Brush: {
      auto *brush = static_cast<Brush *>(object);
      LOGBRUSH record{static_cast<UINT>(brush->hollow ? BS_NULL : BS_SOLID), brush->color, 0};
      return copyOut(&record, sizeof record, size, buffer);
    }
    case Kind::Font: return copyOut(&static_cast<Font *>(object)->logfont, sizeof(LOGFONTA), size, buffer);
    case Kind::Bitmap: return bitmapRecord(*static_cast<Bitmap *>(object), size, buffer);
    case Kind::Palette: {
      // A palette answers only its entry count, as a 2-byte WORD.
      WORD count = static_cast<WORD>(static_cast<Palette *>(object)->entries.size());
      return copyOut(&count, sizeof count, size, buffer);
    }
    default: return 0;
  }
}
