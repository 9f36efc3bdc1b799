// The font table: TrueType files installed through font resource files of
// our own, and one entry per font family of the main window's screen.
#include <vrx32/report.h>
#include <vrx32/system.h>
#include <vrx32/text.h>

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "Text.h"

VRXFONTENTRY VRXFont[VRX_FONT_ENTRIES];
struct _finddata_t VRXfile;

namespace vrx::text {
int font_ready = 0;
int font_count = 0;
int current_font = 0;
}  // namespace vrx::text

using namespace vrx::text;

namespace {

constexpr int maximumFiles = 1024;
constexpr int lineNotAdded = 87;
constexpr int lineTableFull = 121;
constexpr int lineNoMemory = 131;
constexpr int lineExitNotReady = 156;

int installed_files = 0;

int lastError() { return static_cast<int>(GetLastError()); }

// VRXtmp1 = the found file's name without its last extension + ".fot", VRXtmp2 the same + ".ttf".
// File names keep their case here, so a found ".TTF" file is named as found.
void buildResourceNames() {
  const char *dot = std::strrchr(VRXfile.name, '.');
  const int baseLength = dot != nullptr ? static_cast<int>(dot - VRXfile.name) : 0;
  const char *trueTypeExtension = dot != nullptr && strcasecmp(dot, ".ttf") == 0 ? dot : ".ttf";
  std::snprintf(VRXtmp1, sizeof VRXtmp1, "%.*s.fot", baseLength, VRXfile.name);
  std::snprintf(VRXtmp2, sizeof VRXtmp2, "%.*s%s", baseLength, VRXfile.name, trueTypeExtension);
}

void announceFontChange() { SendMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0); }

// Calls `handle` for each file matching `pattern`, at most maximumFiles; returns how many.
template <typename Handle>
int forEachFontFile(const char *pattern, Handle handle) {
  int handled = 0;
  const intptr_t search = _findfirst(pattern, &VRXfile);
  if (search == -1) return 0;
  do {
    handle();
    ++handled;
  } while (handled < maximumFiles && _findnext(search, &VRXfile) == 0);
  _findclose(search);
  return handled;
}

void installFontFile() {
  buildResourceNames();
  CreateScalableFontResourceA(0, VRXtmp1, VRXtmp2, nullptr);
  if ((AddFontResourceA(VRXtmp1) & 0xFF) != 0)
    announceFontChange();
  else
    VRXErrorex(module, lineNotAdded, "VRXInitFont", "Could not add font resource.", lastError());
}

void freeTable() {
  for (int index = 0; index < font_count; ++index) {
    GlobalFree(VRXFont[index].description);
    GlobalFree(VRXFont[index].metrics);
    VRXFont[index].description = nullptr;
    VRXFont[index].metrics = nullptr;
  }
  font_count = 0;
}

}  // namespace

int VRXInitFont(const char *pattern) {
  if (pattern != nullptr) installed_files = forEachFontFile(pattern, installFontFile);
  // A second start refills the table: the records of the first are not kept.
  freeTable();
  VRXhDC = GetDC(VRXhWnd);
  VRXFont[0].reserved = 0;
  EnumFontFamiliesA(VRXhDC, nullptr, VRXFontEnumFunction, 0);
  ReleaseDC(VRXhWnd, VRXhDC);
  font_ready = 1;
  return font_count;
}

int CALLBACK VRXFontEnumFunction(const LOGFONTA *font, const TEXTMETRICA *metrics, DWORD type, LPARAM) {
  static_assert(sizeof(ENUMLOGFONTA) == 156 && sizeof(NEWTEXTMETRICA) == 72, "the platform's record sizes");
  if (font_count > VRX_FONT_ENTRIES - 1) {
    VRXWarningex(module, lineTableFull, "VRXFontEnumFunction", "TOO much fonts... can't memorize this one...",
                 lastError());
    return 0;
  }
  VRXFONTENTRY &entry = VRXFont[font_count];
  entry.type = (type & TRUETYPE_FONTTYPE) ? 1 : (type & RASTER_FONTTYPE) ? 2 : 3;
  // The enumeration hands over the extended records behind the plain ones.
  entry.description = static_cast<ENUMLOGFONTA *>(GlobalAlloc(GPTR, sizeof(ENUMLOGFONTA)));
  entry.metrics = static_cast<NEWTEXTMETRICA *>(GlobalAlloc(GPTR, sizeof(NEWTEXTMETRICA)));
  if (entry.description == nullptr || entry.metrics == nullptr)
    VRXErrorex(module, lineNoMemory, "VRXFontEnumFunction", "Could not allocate memory.", lastError());
  std::memcpy(entry.description, font, sizeof(ENUMLOGFONTA));
  std::memcpy(entry.metrics, metrics, sizeof(NEWTEXTMETRICA));
  ++font_count;
  return 1;
}

int VRXExitFont(const char *pattern) {
  if (!font_ready) {
    VRXWarningex(module, lineExitNotReady, "Exit Font", "You need to call InitFont first", lastError());
    return 0;
  }
  if (pattern != nullptr) {
    forEachFontFile(pattern, [] {
      buildResourceNames();
      RemoveFontResourceA(VRXtmp1);
      announceFontChange();
    });
    installed_files = 0;
  }
  freeTable();
  return 0;
}
