// The colour and font dialogs, answered by the agent.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "comdlg.h"
#include "shown_dialog.h"

namespace winlayer::comdlg {
namespace {

// Formats the three channels as decimals, so pure red reads "RGB(255,0,0)".
std::string describeColor(COLORREF color) {
  char text[32];
  std::snprintf(text, sizeof text, "RGB(%u,%u,%u)", GetRValue(color), GetGValue(color), GetBValue(color));
  return text;
}

int screenDotsPerInch() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  // Falls back to 96 when there is no screen DC or it reports no resolution.
  return dpi > 0 ? dpi : 96;
}

// Whole points of a logical font's height (negative: character height; positive: cell height).
int pointsOf(LONG height, int dpi) {
  const long magnitude = height < 0 ? -static_cast<long>(height) : height;
  // The sign is dropped, and adding dpi / 2 rounds: a height of -16 at 96 dpi gives (1152 + 48) /
  // 96 = 12 points.
  return static_cast<int>((magnitude * 72 + dpi / 2) / dpi);
}

std::string describeFont(const std::string &face, int points, bool bold, bool italic) {
  std::string shown = face + " " + std::to_string(points);
  if (bold) shown += " bold";
  if (italic) shown += " italic";
  return shown;
}

}  // namespace
}  // namespace winlayer::comdlg

using namespace winlayer::comdlg;

BOOL WINAPI ChooseColorA(LPCHOOSECOLORA request) {
  setExtendedError(0);
  if (request == nullptr) return fail(CDERR_INITIALIZATION);
  if (request->lStructSize == 0) return fail(CDERR_STRUCTSIZE);
  if (request->lpCustColors == nullptr) return fail(CDERR_INITIALIZATION);
  // Without CC_RGBINIT the dialog starts from black and ignores rgbResult.
  const COLORREF initial = (request->Flags & CC_RGBINIT) ? request->rgbResult : RGB(0, 0, 0);
  std::string shown = describeColor(initial);
  // The transcript's text notes CC_FULLOPEN; the screen shows only the colour.
  if (request->Flags & CC_FULLOPEN) shown += " full";
  ShownDialog screen(request->hwndOwner, "Color", {{"Color:", describeColor(initial)}});
  // The colour dialog takes exactly one answer; anything but ok is a cancel that leaves rgbResult
  // untouched.
  const winlayer::agent::CommonDialogAnswer answer = winlayer::agent::nextCommonDialogAnswer();
  if (!answer.ok) {
    recordDialog("ChooseColor", "Color", shown, "Cancel");
    return FALSE;
  }
  // Only the low 24 bits, the red, green and blue bytes, are kept.
  request->rgbResult = answer.color & 0xFFFFFF;
  screen.fill(0, describeColor(request->rgbResult));
  recordDialog("ChooseColor", "Color", shown, describeColor(request->rgbResult));
  return TRUE;
}

BOOL WINAPI ChooseFontA(LPCHOOSEFONTA request) {
  setExtendedError(0);
  if (request == nullptr) return fail(CDERR_INITIALIZATION);
  if (request->lStructSize == 0) return fail(CDERR_STRUCTSIZE);
  if (request->lpLogFont == nullptr) return fail(CDERR_INITIALIZATION);
  // With neither CF_SCREENFONTS nor CF_PRINTERFONTS set, there are no fonts to offer.
  if (!(request->Flags & CF_BOTH)) return fail(CFERR_NOFONTS);
  const bool limited = (request->Flags & CF_LIMITSIZE) != 0;
  // The size limits are checked only when CF_LIMITSIZE is set.
  if (limited && request->nSizeMax < request->nSizeMin) return fail(CFERR_MAXLESSTHANMIN);
  const int dpi = screenDotsPerInch();
  LOGFONTA initial{};
  // Without CF_INITTOLOGFONTSTRUCT the start is a zeroed font, with an empty face and 0 points.
  if (request->Flags & CF_INITTOLOGFONTSTRUCT) initial = *request->lpLogFont;
  const std::string initialFace(initial.lfFaceName, strnlen(initial.lfFaceName, LF_FACESIZE));
  const int initialPoints = pointsOf(initial.lfHeight, dpi);
  const std::string shown =
      describeFont(initialFace, initialPoints, initial.lfWeight >= FW_BOLD, initial.lfItalic != 0);
  ShownDialog screen(request->hwndOwner, "Font", {{"Font:", shown}});
  // Each pass consumes and records one queued answer; the dialog stays open until it gets an
  // acceptable answer or a cancel.
  for (;;) {
    const winlayer::agent::CommonDialogAnswer answer = winlayer::agent::nextCommonDialogAnswer();
    if (!answer.ok) {
      recordDialog("ChooseFont", "Font", shown, "Cancel");
      return FALSE;
    }
    // An answer may leave out the face or the size; the missing part keeps the initial value.
    const std::string face = answer.face.empty() ? initialFace : answer.face;
    const int points = answer.pointSize > 0 ? answer.pointSize : initialPoints;
    screen.fill(0, describeFont(face, points, answer.bold, answer.italic));
    recordDialog("ChooseFont", "Font", shown, describeFont(face, points, answer.bold, answer.italic));
    if (face.empty() || points <= 0) continue;  // nothing chosen yet: the dialog stays open
    // An out-of-range size warns the person and waits for the next answer instead of failing.
    if (limited && (points < request->nSizeMin || points > request->nSizeMax)) {
      char message[80];
      std::snprintf(message, sizeof message, "Size must be between %d and %d points.", request->nSizeMin,
                    request->nSizeMax);
      MessageBoxA(request->hwndOwner, message, "Font", MB_OK | MB_ICONWARNING);
      continue;
    }
    LOGFONTA chosen = initial;
    // Converts back, rounding to the nearest pixel, negative for character height: 12 points at 96
    // dpi gives -((1152 + 36) / 72) = -16.
    chosen.lfHeight = -((points * dpi + 36) / 72);
    chosen.lfWidth = 0;
    chosen.lfWeight = answer.bold ? FW_BOLD : FW_NORMAL;
    chosen.lfItalic = answer.italic ? 1 : 0;
    // The face is cut to LF_FACESIZE - 1 bytes and the array is zero-filled first, so it is always
    // terminated.
    const size_t copied = std::min<size_t>(face.size(), LF_FACESIZE - 1);
    std::memset(chosen.lfFaceName, 0, LF_FACESIZE);
    std::memcpy(chosen.lfFaceName, face.data(), copied);
    *request->lpLogFont = chosen;
    // iPointSize is in tenths of a point, so 12 points is 120.
    request->iPointSize = points * 10;
    // CF_SCREENFONTS wins when both device flags are set.
    const WORD device = (request->Flags & CF_SCREENFONTS) ? SCREEN_FONTTYPE : PRINTER_FONTTYPE;
    request->nFontType = static_cast<WORD>(device | (answer.bold ? BOLD_FONTTYPE : REGULAR_FONTTYPE) |
                                           (answer.italic ? ITALIC_FONTTYPE : 0));
    return TRUE;
  }
}
