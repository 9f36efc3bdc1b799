// Resolving logical fonts to font files and rendering their glyphs.
#include "fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <strings.h>

namespace winlayer::gdi {

// One font file face opened at one pixel size, with its metrics, the flags for synthetic styling
// and glyphs rendered on demand. It owns the FT_Face and closes it when destroyed. Instances live
// in the sizedFaces cache, so a pointer from faceFor is valid only until forgetResolvedFaces
// clears it.
struct SizedFace {
  FT_Face face = nullptr;
  FaceMetrics metrics;
  bool emboldenSynthetic = false;
  bool obliqueSynthetic = false;
  // One slot per byte value, empty until glyphOf first renders that character.
  std::array<std::optional<Glyph>, 256> glyphs;
  ~SizedFace() {
    if (face) FT_Done_Face(face);
  }
};

namespace {

// Characters 0x80-0x9F of the system code page; the rest is Latin-1.
constexpr uint16_t kCodePageHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

uint32_t unicodeOf(unsigned char character) {
  // Bytes 0x80 to 0x9F read the table at character - 0x80, so 0x85 reads entry 5; every other byte
  // is its own code point.
  return character >= 0x80 && character < 0xA0 ? kCodePageHigh[character - 0x80] : character;
}

struct Substitute {
  const char *classic;
  const char *installed;
};
// substituteFamily compares the classic names without regard to case and takes the first match.
constexpr Substitute kSubstitutes[] = {
    {"MS Sans Serif", "Liberation Sans"},    {"MS Shell Dlg", "Liberation Sans"}, {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},        {"System", "Liberation Sans"},       {"Small Fonts", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"}, {"MS Serif", "Liberation Serif"},    {"Times", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},      {"Courier", "Liberation Mono"},      {"Fixedsys", "Liberation Mono"},
    {"Terminal", "Liberation Mono"},
};

FT_Library library() {
  // One FreeType library for all faces, created on first use. It stays null if initialisation
  // fails, and faceFor then returns null.
  static FT_Library instance = [] {
    FT_Library created = nullptr;
    if (FT_Init_FreeType(&created) != 0) created = nullptr;
    return created;
  }();
  return instance;
}

// What fontconfig chose for a request: the file, the face index within it, and the weight, slant
// and family that face really has, which can differ from those asked for.
struct Resolved {
  std::string file;
  int index = 0;
  int weight = FW_NORMAL;
  bool italic = false;
  std::string family;
};

std::map<std::string, Resolved> &resolvedFaces() {
  // Keyed by family, weight and slant. Never destroyed, so it stays usable during static
  // destruction.
  static auto *cache = new std::map<std::string, Resolved>;
  return *cache;
}

std::map<std::string, std::unique_ptr<SizedFace>> &sizedFaces() {
  // Keyed by file, face index, height, width, weight and slant, and owns every SizedFace it holds.
  static auto *cache = new std::map<std::string, std::unique_ptr<SizedFace>>;
  return *cache;
}

// Asks fontconfig for the best scalable face for a family, weight and slant. Only successes are
// cached, so a failed lookup is tried again next time. A bold italic request for Liberation Sans
// has the key "Liberation Sans\n700i".
std::optional<Resolved> resolve(const std::string &family, int weight, bool italic) {
  std::string key = family + '\n' + std::to_string(weight) + (italic ? "i" : "r");
  auto &cache = resolvedFaces();
  if (auto found = cache.find(key); found != cache.end()) return found->second;
  if (!fontconfigReady()) return std::nullopt;
  FcPattern *pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Configuration substitutions and defaults must be applied before FcFontMatch; otherwise aliases
  // are ignored and unset properties have no values to match on.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern *match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;
  Resolved resolved;
  FcChar8 *file = nullptr, *name = nullptr;
  int index = 0, matchedWeight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) resolved.file = reinterpret_cast<char *>(file);
  if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) resolved.index = index;
  if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) resolved.family = reinterpret_cast<char *>(name);
  FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight);
  FcPatternGetInteger(match, FC_SLANT, 0, &slant);
  resolved.weight = FcWeightToOpenType(matchedWeight);
  resolved.italic = slant != FC_SLANT_ROMAN;
  FcPatternDestroy(match);
  // A match with no file path cannot be opened, so it counts as a failure.
  if (resolved.file.empty()) return std::nullopt;
  cache.emplace(key, resolved);
  return resolved;
}

int emPixelsFor(FT_Face face, LONG height) {
  // A negative height is the em size itself, capped at 2048. Zero is taken as a 16-pixel cell. A
  // positive height is the cell, scaled to an em by units_per_EM / cell. With 2048 units per em
  // and a cell of 2400 units, height 24 gives round(20.48) = 20. The result is at least 1.
  if (height < 0) return std::min<int64_t>(-int64_t{height}, 2048);
  if (height == 0) height = 16;
  // A positive height is the cell height: ascent plus descent.
  const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // Prefers the OS/2 win ascent and descent. It falls back to ascender minus descender, where the
  // descender is negative, and then to the em size.
  int cell = os2 && os2->usWinAscent + os2->usWinDescent > 0 ? os2->usWinAscent + os2->usWinDescent
                                                             : face->ascender - face->descender;
  if (cell <= 0) cell = face->units_per_EM;
  int pixels = static_cast<int>(std::lround(double(std::min<LONG>(height, 2048)) * face->units_per_EM / cell));
  return std::max(1, pixels);
}

}  // namespace

bool fontconfigReady() {
  // Runs once; a failed FcInit is remembered and never retried.
  static bool ready = [] {
    if (FcInit() != FcTrue) return false;
    // Lets fontconfig free its configuration, which leak checkers see otherwise.
    std::atexit([] { FcFini(); });
    return true;
  }();
  return ready;
}

std::string substituteFamily(const LOGFONTA &font) {
  // lfFaceName need not end in NUL, so it is copied into a zeroed buffer one byte longer. An empty
  // name picks a family from the pitch and family bits: fixed pitch or FF_MODERN gives the mono
  // family, FF_ROMAN the serif, anything else the sans. Names with no substitute come back
  // unchanged.
  char name[LF_FACESIZE + 1] = {};
  std::memcpy(name, font.lfFaceName, LF_FACESIZE);
  if (!name[0]) {
    int family = font.lfPitchAndFamily & 0xF0;
    if ((font.lfPitchAndFamily & 3) == FIXED_PITCH || family == FF_MODERN) return "Liberation Mono";
    if (family == FF_ROMAN) return "Liberation Serif";
    return "Liberation Sans";
  }
  for (const Substitute &s : kSubstitutes)
    if (strcasecmp(s.classic, name) == 0) return s.installed;
  return name;
}

void forgetResolvedFaces() {
  resolvedFaces().clear();
  // Clearing this destroys every SizedFace, so no pointer returned by faceFor may be used after
  // it.
  sizedFaces().clear();
}

SizedFace *faceFor(const LOGFONTA &font) {
  // FW_DONTCARE is taken as FW_NORMAL; other weights are clamped to 1 through 1000.
  int weight = font.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<LONG>(font.lfWeight, 1, 1000);
  bool italic = font.lfItalic != 0;
  std::optional<Resolved> resolved = resolve(substituteFamily(font), weight, italic);
  if (!resolved || !library()) return nullptr;
  // Asking again for the same file, face index, size and style returns the cached face.
  std::string key = resolved->file + '\n' + std::to_string(resolved->index) + '\n' + std::to_string(font.lfHeight) +
                    '\n' + std::to_string(font.lfWidth) + '\n' + std::to_string(weight) + (italic ? "i" : "r");
  auto &cache = sizedFaces();
  if (auto found = cache.find(key); found != cache.end()) return found->second.get();
  auto sized = std::make_unique<SizedFace>();
  // On failure the face is cleared so the destructor has nothing to close, and nothing is cached.
  if (FT_New_Face(library(), resolved->file.c_str(), resolved->index, &sized->face) != 0) {
    sized->face = nullptr;
    return nullptr;
  }
  FT_Face face = sized->face;
  int em = emPixelsFor(face, font.lfHeight);
  int width = 0;
  const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // A positive lfWidth is an average character width, turned into a nominal em width. With 2048
  // units per em and xAvgCharWidth 1024, lfWidth 8 gives 16 pixels. A width of 0 makes FreeType
  // match the height.
  if (font.lfWidth > 0 && os2 && os2->xAvgCharWidth > 0)
    width = static_cast<int>(
        std::lround(double(std::min<LONG>(font.lfWidth, 2048)) * face->units_per_EM / os2->xAvgCharWidth));
  // On failure the unique_ptr closes the face and nothing is cached.
  if (FT_Set_Pixel_Sizes(face, width, em) != 0) return nullptr;
  double scale = double(em) / face->units_per_EM;
  FaceMetrics &m = sized->metrics;
  m.emPixels = em;
  // Uses the same win metrics as emPixelsFor, so ascent plus descent comes back close to a
  // requested positive cell height.
  int ascentUnits = os2 && os2->usWinAscent ? os2->usWinAscent : face->ascender;
  int descentUnits = os2 && os2->usWinDescent ? os2->usWinDescent : -face->descender;
  m.ascent = static_cast<int>(std::lround(ascentUnits * scale));
  m.descent = static_cast<int>(std::lround(descentUnits * scale));
  double xScale = width ? double(width) / face->units_per_EM : scale;
  m.averageWidth = static_cast<int>(
      std::lround((os2 && os2->xAvgCharWidth ? os2->xAvgCharWidth : face->max_advance_width / 2) * xScale));
  m.maxWidth = static_cast<int>(std::lround(face->max_advance_width * xScale));
  m.fixedPitch = FT_IS_FIXED_WIDTH(face);
  // underline_position is negative below the baseline, so negating it gives pixels below the
  // baseline. Both values are kept at least 1.
  m.underlinePosition = std::max(1, static_cast<int>(std::lround(-face->underline_position * scale)));
  m.lineThickness = std::max(1, static_cast<int>(std::lround(face->underline_thickness * scale)));
  m.family = resolved->family;
  // Ask for bold or italic that the file lacks and FreeType draws it.
  sized->emboldenSynthetic = weight >= FW_SEMIBOLD && resolved->weight < FW_SEMIBOLD;
  sized->obliqueSynthetic = italic && !resolved->italic;
  m.weight = sized->emboldenSynthetic ? FW_BOLD : resolved->weight;
  m.italic = italic;
  SizedFace *result = sized.get();
  cache.emplace(key, std::move(sized));
  return result;
}

const FaceMetrics &metricsOf(const SizedFace &face) { return face.metrics; }

// Renders a character the first time it is asked for and caches the result in its slot, even on
// failure. A glyph that fails to load stays all zero, and one that fails to render keeps only its
// advance; neither is retried.
const Glyph &glyphOf(SizedFace &sized, unsigned char character) {
  std::optional<Glyph> &slot = sized.glyphs[character];
  if (slot) return *slot;
  slot.emplace();
  Glyph &glyph = *slot;
  FT_Face face = sized.face;
  // A character the font lacks gets index 0, the font's missing-glyph.
  FT_UInt index = FT_Get_Char_Index(face, unicodeOf(character));
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0) return glyph;
  FT_GlyphSlot loaded = face->glyph;
  if (sized.obliqueSynthetic) FT_GlyphSlot_Oblique(loaded);
  if (sized.emboldenSynthetic) FT_GlyphSlot_Embolden(loaded);
  // The advance is read after synthesis, so emboldening's extra width counts. It is in 26.6 fixed
  // point; adding 32 before shifting rounds to the nearest pixel, so 608 (9.5) becomes 10.
  glyph.advance = static_cast<int>((loaded->advance.x + 32) >> 6);
  if (FT_Render_Glyph(loaded, FT_RENDER_MODE_NORMAL) != 0) return glyph;
  const FT_Bitmap &bitmap = loaded->bitmap;
  glyph.left = loaded->bitmap_left;
  glyph.top = loaded->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
  for (int y = 0; y < glyph.height; ++y) {
    // The pitch can exceed the width or be negative, so rows are copied one at a time into a
    // tightly packed buffer of one coverage byte per pixel.
    const unsigned char *row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    std::memcpy(glyph.coverage.data() + static_cast<size_t>(y) * glyph.width, row, glyph.width);
  }
  return glyph;
}

void fillTextMetrics(const SizedFace &face, const LOGFONTA &font, TEXTMETRICA &tm) {
  const FaceMetrics &m = face.metrics;
  tm = TEXTMETRICA{};
  tm.tmAscent = m.ascent;
  tm.tmDescent = m.descent;
  tm.tmHeight = m.ascent + m.descent;
  // Internal leading is the cell above the em size: ascent 18, descent 5 and em 20 give height 23
  // and leading 3.
  tm.tmInternalLeading = std::max(0, tm.tmHeight - m.emPixels);
  tm.tmExternalLeading = 0;
  tm.tmAveCharWidth = m.averageWidth;
  tm.tmMaxCharWidth = m.maxWidth;
  tm.tmWeight = m.weight;
  tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x1E;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = m.italic ? 255 : 0;
  tm.tmUnderlined = font.lfUnderline ? 255 : 0;
  tm.tmStruckOut = font.lfStrikeOut ? 255 : 0;
  // The low bit set means variable pitch; TrueType outlines are vectors.
  tm.tmPitchAndFamily = static_cast<BYTE>((m.fixedPitch ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                                          (font.lfPitchAndFamily & 0xF0));
  tm.tmCharSet = ANSI_CHARSET;
}

}  // namespace winlayer::gdi
