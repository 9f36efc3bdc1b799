// Font families and font files: enumeration of what fontconfig knows, font
// resources added by the program, and our own .fot files that name a .ttf.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <strings.h>
#include <sys/stat.h>
#include <tuple>

#include "fonts.h"

namespace winlayer::gdi {
namespace {

// First line of every .fot file that CreateScalableFontResourceA writes. fontFileOf compares a
// resource's first line against it exactly to tell a .fot from a font file.
constexpr char kFotSignature[] = "WINLAYER-FONT-RESOURCE 1";

// One style of a family as fontconfig lists it: the file it lives in, its style and format names,
// and its weight, slant and spacing converted to GDI terms.
struct FamilyStyle {
  std::string file;
  std::string style;
  std::string format;
  int weight = FW_NORMAL;
  bool italic = false;
  bool fixedPitch = false;
};

// Compares names without regard to case, so listFamilies merges fontconfig entries whose family
// names differ only in case, and EnumFontFamiliesA finds "arial" as "Arial".
struct CaseLess {
  bool operator()(const std::string &a, const std::string &b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

// Lists every font fontconfig knows and groups the styles under their family names, then sorts
// each family so its most regular style comes first. Returns an empty map when fontconfig cannot
// start or lists nothing.
std::map<std::string, std::vector<FamilyStyle>, CaseLess> listFamilies() {
  std::map<std::string, std::vector<FamilyStyle>, CaseLess> families;
  if (!fontconfigReady()) return families;
  FcPattern *pattern = FcPatternCreate();
  // The object set is a variadic list ended by a null pointer; only these properties are copied
  // into the listed patterns.
  FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_FONTFORMAT, FC_WEIGHT, FC_SLANT, FC_SPACING,
                                          static_cast<char *>(nullptr));
  FcFontSet *set = FcFontList(nullptr, pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  if (!set) return families;
  for (int i = 0; i < set->nfont; ++i) {
    FcPattern *font = set->fonts[i];
    FcChar8 *family = nullptr, *style = nullptr, *file = nullptr, *format = nullptr;
    // A font without a family name cannot be found by name, so it is skipped.
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch) continue;
    FamilyStyle entry;
    if (FcPatternGetString(font, FC_STYLE, 0, &style) == FcResultMatch) entry.style = reinterpret_cast<char *>(style);
    if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch) entry.file = reinterpret_cast<char *>(file);
    if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch)
      entry.format = reinterpret_cast<char *>(format);
    // These defaults stay in place for any property the pattern lacks, because the calls below are
    // not checked.
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, spacing = FC_PROPORTIONAL;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    FcPatternGetInteger(font, FC_SPACING, 0, &spacing);
    // fontconfig has its own weight scale; FcWeightToOpenType converts it to the 100-900 scale
    // LOGFONT uses, so FC_WEIGHT_REGULAR becomes FW_NORMAL.
    entry.weight = FcWeightToOpenType(weight);
    // Any slant other than roman, oblique as well as italic, counts as italic.
    entry.italic = slant != FC_SLANT_ROMAN;
    entry.fixedPitch = spacing == FC_MONO;
    families[reinterpret_cast<char *>(family)].push_back(entry);
  }
  FcFontSetDestroy(set);
  // Sort key in order: upright before italic, then the weight nearest FW_NORMAL, then the style
  // name. Regular (400), Bold (700) and Italic (400, italic) sort as Regular, Bold, Italic, so
  // front() is the style EnumFontFamiliesA reports for a whole family.
  for (auto &[name, styles] : families)
    std::sort(styles.begin(), styles.end(), [](const FamilyStyle &a, const FamilyStyle &b) {
      return std::make_tuple(a.italic, std::abs(a.weight - FW_NORMAL), a.style) <
             std::make_tuple(b.italic, std::abs(b.weight - FW_NORMAL), b.style);
    });
  return families;
}

// Maps fontconfig's format name to the font type handed to the enumeration callback; any other
// format gives 0, which is neither TrueType nor raster.
DWORD fontType(const std::string &format) {
  if (format == "TrueType") return TRUETYPE_FONTTYPE;
  if (format == "PCF" || format == "BDF" || format == "PCF/BDF" || format == "Windows FNT") return RASTER_FONTTYPE;
  return 0;
}

// Fills the records for one style and calls the callback, returning its result; EnumFontFamiliesA
// stops at a 0.
int enumerateStyle(const std::string &family, const FamilyStyle &style, FONTENUMPROCA callback, LPARAM data) {
  ENUMLOGFONTA description{};
  LOGFONTA &font = description.elfLogFont;
  // A fixed 16-pixel height; faceFor sizes the face whose metrics are reported with it.
  font.lfHeight = 16;
  font.lfWeight = style.weight;
  font.lfItalic = style.italic ? 1 : 0;
  font.lfCharSet = ANSI_CHARSET;
  font.lfOutPrecision = OUT_TT_PRECIS;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = static_cast<BYTE>(style.fixedPitch ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS);
  // snprintf cuts a name longer than the field and always ends it with a NUL.
  std::snprintf(font.lfFaceName, LF_FACESIZE, "%s", family.c_str());
  std::snprintf(reinterpret_cast<char *>(description.elfFullName), LF_FULLFACESIZE, "%s %s", family.c_str(),
                style.style.c_str());
  std::snprintf(reinterpret_cast<char *>(description.elfStyle), LF_FACESIZE, "%s", style.style.c_str());
  NEWTEXTMETRICA metrics{};
  // When no font file can be opened the metrics stay zero and only ntmFlags is set.
  if (SizedFace *face = faceFor(font)) {
    TEXTMETRICA tm;
    fillTextMetrics(*face, font, tm);
    // TEXTMETRICA matches the leading part of NEWTEXTMETRICA, so this copy fills the shared fields
    // and the extra ones are set after it.
    std::memcpy(&metrics, &tm, sizeof tm);
    metrics.ntmSizeEM = static_cast<UINT>(metricsOf(*face).emPixels);
    metrics.ntmCellHeight = static_cast<UINT>(tm.tmHeight);
    metrics.ntmAvgWidth = static_cast<UINT>(tm.tmAveCharWidth);
  }
  // Bold means FW_BOLD or heavier, and regular means neither italic nor bold. Weight 700 upright
  // gives NTM_BOLD alone; weight 700 italic gives NTM_ITALIC and NTM_BOLD; weight 400 upright
  // gives NTM_REGULAR.
  metrics.ntmFlags = (style.italic ? NTM_ITALIC : 0) | (style.weight >= FW_BOLD ? NTM_BOLD : 0) |
                     (!style.italic && style.weight < FW_BOLD ? NTM_REGULAR : 0);
  // The callback's records are the extended ones, as the platform hands them over.
  return callback(&description.elfLogFont, reinterpret_cast<const TEXTMETRICA *>(&metrics), fontType(style.format),
                  data);
}

// Font resources added in this process: name as given -> font file, and how often.
struct AddedFont {
  std::string file;
  // Number of AddFontResourceA calls not yet undone for this name. The file goes to fontconfig
  // when it rises from 0 and leaves when it drops back to 0.
  int count = 0;
};
std::map<std::string, AddedFont> &addedFonts() {
  // Created once on first use and never destroyed, so it stays usable during static destruction.
  static auto *fonts = new std::map<std::string, AddedFont>;
  return *fonts;
}

std::string folderOf(const std::string &path) {
  // The folder part of a path: "." for a bare name, and an empty string for a file directly under
  // "/".
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The font file a resource names: our .fot files name their font file,
// anything else is a font file itself.
std::string fontFileOf(const std::string &resource) {
  // Reads only the first two lines. A file that cannot be opened, or whose first line is not the
  // signature, is treated as a font file. A relative target is resolved against the resource's
  // folder: "/fonts/a.fot" naming "a.ttf" gives "/fonts/a.ttf".
  std::ifstream in(resource, std::ios::binary);
  std::string signature, target;
  if (in && std::getline(in, signature) && signature == kFotSignature && std::getline(in, target) && !target.empty())
    return target[0] == '/' ? target : folderOf(resource) + "/" + target;
  return resource;
}

// Face index -1 makes FreeType only report how many faces the file holds, so 0 means unreadable or
// not a font. Uses a library instance of its own that lives only for this call.
int faceCount(const std::string &file) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return 0;
  FT_Face face = nullptr;
  int count = 0;
  if (FT_New_Face(library, file.c_str(), -1, &face) == 0) {
    count = static_cast<int>(face->num_faces);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return count;
}

// fontconfig offers no way to drop a single application font, so its set is cleared and rebuilt
// from the remaining registry entries. Resolved faces are then forgotten so that later lookups see
// the change.
void reloadApplicationFonts() {
  FcConfigAppFontClear(nullptr);
  for (const auto &[name, added] : addedFonts())
    FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8 *>(added.file.c_str()));
  forgetResolvedFaces();
}

}  // namespace
}  // namespace winlayer::gdi

using namespace winlayer::gdi;

// With no family name, reports one style per family, the first after sorting. With a name, reports
// every style of that family. Returns the last callback result, or 1 when nothing was reported.
int WINAPI EnumFontFamiliesA(HDC dc, LPCSTR family, FONTENUMPROCA callback, LPARAM data) {
  if (!callback) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  GDI_LOCK;
  if (!dcFromHandle(dc)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  auto families = listFamilies();
  int result = 1;
  if (!family) {
    for (const auto &[name, styles] : families)
      if ((result = enumerateStyle(name, styles.front(), callback, data)) == 0) break;
    return result;
  }
  // substituteFamily reads a LOGFONTA, so the name is copied into one, cut to LF_FACESIZE - 1
  // characters.
  LOGFONTA asked{};
  std::snprintf(asked.lfFaceName, LF_FACESIZE, "%s", family);
  // The name is looked up as given first, so "Arial" reaches its installed substitute only when no
  // family is called "Arial".
  auto found = families.find(family);
  if (found == families.end()) found = families.find(substituteFamily(asked));
  // An unknown family reports nothing and still returns 1.
  if (found == families.end()) return 1;
  for (const FamilyStyle &style : found->second)
    if ((result = enumerateStyle(found->first, style, callback, data)) == 0) break;
  return result;
}

BOOL WINAPI GetRasterizerCaps(LPRASTERIZER_STATUS status, UINT size) {
  // The caller's size must cover the whole structure. TrueType is then reported as available and
  // enabled.
  if (!status || size < sizeof(RASTERIZER_STATUS)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  status->nSize = sizeof(RASTERIZER_STATUS);
  status->wFlags = TT_AVAILABLE | TT_ENABLED;
  status->nLanguageID = 0;
  return TRUE;
}

// Writes a .fot of two lines: the signature, then the font file. The first argument is ignored.
// Fails when the resource already exists. Fails with ERROR_INVALID_DATA when the font file exists
// but holds no face, and with ERROR_FILE_NOT_FOUND when it cannot be found.
BOOL WINAPI CreateScalableFontResourceA(DWORD, LPCSTR resourceFile, LPCSTR fontFile, LPCSTR path) {
  if (!resourceFile || !fontFile || !*resourceFile || !*fontFile) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A non-empty path is joined to the font name: "/fonts" and "a.ttf" give "/fonts/a.ttf".
  std::string font = path && *path ? std::string(path) + "/" + fontFile : fontFile;
  struct stat info {};
  if (stat(resourceFile, &info) == 0) {
    SetLastError(ERROR_FILE_EXISTS);
    return FALSE;
  }
  GDI_LOCK;
  if (faceCount(font) == 0) {
    SetLastError(stat(font.c_str(), &info) == 0 ? ERROR_INVALID_DATA : ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  // A font file beside the resource is named relative to it, so the pair can move together.
  char resolvedFont[PATH_MAX], resolvedFolder[PATH_MAX];
  std::string target = font;
  // If realpath fails, the target stays as given. With "/x/a.fot" and "/x/a.ttf", both folders
  // resolve to "/x", so only "a.ttf" is written.
  if (realpath(font.c_str(), resolvedFont)) {
    target = resolvedFont;
    if (realpath(folderOf(resourceFile).c_str(), resolvedFolder) && folderOf(resolvedFont) == resolvedFolder)
      target = target.substr(target.rfind('/') + 1);
  }
  std::ofstream out(resourceFile, std::ios::binary | std::ios::trunc);
  out << kFotSignature << '\n' << target << '\n';
  out.close();
  // Checking after close also catches a failed flush. A partly written file is removed.
  if (!out) {
    std::remove(resourceFile);
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return TRUE;
}

// Returns the number of faces in the file the resource names, following a .fot to its font file.
// Names are kept exactly as given, so two spellings of one path count separately.
int WINAPI AddFontResourceA(LPCSTR resource) {
  if (!resource || !*resource) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  GDI_LOCK;
  std::string file = fontFileOf(resource);
  int faces = faceCount(file);
  if (faces == 0 || !fontconfigReady()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  AddedFont &added = addedFonts()[resource];
  added.file = file;
  // Only the first add of a name hands the file to fontconfig and drops cached faces; later adds
  // only count.
  if (added.count++ == 0) {
    FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8 *>(file.c_str()));
    forgetResolvedFaces();
  }
  return faces;
}

// Needs the exact name given to AddFontResourceA. Each call undoes one add, and only the last one
// rebuilds fontconfig's application fonts.
BOOL WINAPI RemoveFontResourceA(LPCSTR resource) {
  if (!resource) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  GDI_LOCK;
  auto found = addedFonts().find(resource);
  if (found == addedFonts().end()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  if (--found->second.count == 0) {
    addedFonts().erase(found);
    reloadApplicationFonts();
  }
  return TRUE;
}

// Copies the description into a new registered Font whose handle is the object itself. No font
// file is resolved here; faceFor does that when text needs it.
HFONT WINAPI CreateFontIndirectA(const LOGFONTA *description) {
  if (!description) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  GDI_LOCK;
  auto *font = new Font;
  font->logfont = *description;
  // The face name's last byte is forced to NUL, so an unterminated name stays inside the field.
  font->logfont.lfFaceName[LF_FACESIZE - 1] = 0;
  registerObject(font);
  return font;
}

HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                         DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
  // Fields follow LOGFONTA's order; each DWORD argument keeps only its low byte.
  LOGFONTA font{height,
                width,
                escapement,
                orientation,
                weight,
                static_cast<BYTE>(italic),
                static_cast<BYTE>(underline),
                static_cast<BYTE>(strikeOut),
                static_cast<BYTE>(charSet),
                static_cast<BYTE>(outPrecision),
                static_cast<BYTE>(clipPrecision),
                static_cast<BYTE>(quality),
                static_cast<BYTE>(pitchAndFamily),
                {}};
  // A null face leaves the name empty, and substituteFamily then picks a family from pitch and
  // family bits.
  if (face) std::snprintf(font.lfFaceName, LF_FACESIZE, "%s", face);
  return CreateFontIndirectA(&font);
}
