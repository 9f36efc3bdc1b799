// Texts of DirectDraw results for the console. DirectDraw builds its codes
// as 0x88760000 plus a number; a few general results share the table.
#include <vrx32/report.h>

#include <cstdint>

namespace {

// Adds the number to the fixed base in unsigned 32-bit arithmetic, so directDrawCode(5) is
// 0x88760005 and directDrawCode(589) is 0x8876024D; the sum stays below 2^32 for every number in
// the table, so nothing wraps.
constexpr uint32_t directDrawCode(uint32_t number) { return 0x88760000u + number; }

// Pairs one result code with its text; the lookup matches on the code alone and stops at the first
// match, so a repeated code would always give the earlier entry's text.
struct ResultText {
  // Held unsigned so that codes with the top bit set, such as all the DirectDraw ones, compare by
  // bit pattern after the lookup converts its int argument.
  uint32_t code;
  // Points at a string literal, so the pointer handed back by the lookup stays valid for the whole
  // run and the caller must neither free nor change it.
  const char *text;
};

// Shared by two entries, a general out-of-memory result and directDrawCode(380), so both codes
// report the same words and a change to the wording reaches both.
constexpr const char outOfMemory[] = "DirectDraw does not have enough memory to perform the operation.";

// The general results come first and the DirectDraw ones follow in rising number order, though the
// lookup scans every entry and does not rely on that order. Adding a code means adding one line
// here: the array's size follows from its initializer and the range-for in the lookup picks the
// new entry up with no other change. The texts go unchanged into the console's DirectDraw field.
constexpr ResultText resultTexts[] = {
    {0x00000000u, "No error."},
    {0x80004001u, "Action not supported."},
    {0x80004005u, "Generic failure."},
    {0x8007000Eu, outOfMemory},
    {0x80070057u, "One or more of the parameters passed to the function are incorrect."},
    {directDrawCode(5), "This object is already initialized."},
    {directDrawCode(10), "This surface cannot be attached to the requested surface."},
    {directDrawCode(20), "This surface cannot be detached from the requested surface."},
    {directDrawCode(40), "The requested support is not available at this time."},
    {directDrawCode(55), "An exception occurred while the requested operation was carried out."},
    {directDrawCode(90), "The height of the given rectangle is not a multiple of the required alignment."},
    {directDrawCode(95), "The requested primary surface does not match the primary surface that already exists."},
    {directDrawCode(100), "One or more of the capability bits passed to the callback are incorrect."},
    {directDrawCode(110), "DirectDraw does not support the given clip list."},
    {directDrawCode(120), "DirectDraw does not support the requested mode."},
    {directDrawCode(130), "DirectDraw received a pointer that is not a valid DirectDraw object."},
    {directDrawCode(145), "The given pixel format is not valid."},
    {directDrawCode(150), "The given rectangle is not valid."},
    {directDrawCode(160), "Operation could not be carried out because one or more surfaces are locked."},
    {directDrawCode(170), "Operation could not be carried out because there is no 3D hardware present or available."},
    {directDrawCode(180),
     "Operation could not be carried out because there is no alpha accleration hardware present or available."},
    {directDrawCode(205), "There is no clip list available."},
    {directDrawCode(210),
     "Operation could not be carried out because there is no colour conversion hardware present or available."},
    {directDrawCode(212),
     "A create function was called before the cooperative level of the DirectDraw object was set."},
    {directDrawCode(215), "The surface does not have a colour key at present."},
    {directDrawCode(220),
     "Operation could not be carried out because there is no hardware support for the destination colour key."},
    {directDrawCode(225),
     "Operation requires the application to have exclusive mode but the application does not have exclusive mode."},
    {directDrawCode(230), "Flipping visible surfaces is not supported by the hardware."},
    {directDrawCode(240), "Operation could not be carried out because there is no GDI present."},
    {directDrawCode(250),
     "Operation could not be carried out because there is no mirroring hardware present or available."},
    {directDrawCode(255), "The requested item was not found."},
    {directDrawCode(260),
     "Operation could not be carried out because there is no overlay hardware present or available."},
    {directDrawCode(280),
     "Operation could not be carried out because there is no suitable raster operation hardware present or available."},
    {directDrawCode(290),
     "Operation could not be carried out because there is no rotation hardware present or available."},
    {directDrawCode(310), "Operation could not be carried out because there is no hardware support for stretching."},
    {directDrawCode(316), "The surface does not use a 4-bit palette but the requested operation needs one."},
    {directDrawCode(317), "The surface does not use a 4-bit palette index but the requested operation needs one."},
    {directDrawCode(320), "The surface is not in 8-bit colour mode but the requested operation needs 8-bit colour."},
    {directDrawCode(330),
     "Operation could not be carried out because there is no texture mapping hardware present or available."},
    {directDrawCode(335),
     "Operation could not be carried out because there is no hardware support for vertical blank synchronization."},
    {directDrawCode(340),
     "Operation could not be carried out because there is no hardware support for z-buffer blits."},
    {directDrawCode(350), "Overlay surfaces cannot be ordered in depth because the hardware does not support it."},
    {directDrawCode(360), "The hardware that the operation needs has already been allocated."},
    {directDrawCode(380), outOfMemory},
    {directDrawCode(382), "The hardware does not support clipped overlays."},
    {directDrawCode(384), "Only one colour key can be active at a time for overlays."},
    {directDrawCode(387), "Access to this palette is refused because another thread has locked it."},
    {directDrawCode(400), "No source colour key was given for this operation."},
    {directDrawCode(410), "This surface is already attached to the surface it is being attached to."},
    {directDrawCode(420), "This surface is already a dependency of the surface it is being made a dependency of."},
    {directDrawCode(430), "Access to this surface is refused because another thread has locked it."},
    {directDrawCode(440), "Access to this surface is refused because the surface is obscured."},
    {directDrawCode(450), "Access to this surface is refused because its memory has been lost."},
    {directDrawCode(460), "The requested surface is not attached."},
    {directDrawCode(470), "The requested height is too large for DirectDraw."},
    {directDrawCode(480), "The requested size is too large for DirectDraw."},
    {directDrawCode(490), "The requested width is too large for DirectDraw."},
    {directDrawCode(510), "DirectDraw does not support the requested four-character pixel format."},
    {directDrawCode(520), "DirectDraw does not support the given colour bit mask."},
    {directDrawCode(537), "A vertical blank is in progress."},
    {directDrawCode(540),
     "The previous blit operation that is transferring information to or from this surface is not finished."},
    {directDrawCode(560), "The given rectangle is not horizontally aligned on the required boundary."},
    {directDrawCode(561), "The identifier passed to the DirectDraw create function is not valid."},
    {directDrawCode(562), "A DirectDraw object for this device has already been created."},
    {directDrawCode(563),
     "A hardware-only DirectDraw object cannot be created because the driver has no hardware support."},
    {directDrawCode(564), "This process has already created a primary surface."},
    {directDrawCode(565), "Software emulation is not available."},
    {directDrawCode(566), "The region passed to the clipper is too small."},
    {directDrawCode(567), "The clip list cannot be set because the clipper is tracking a window."},
    {directDrawCode(568), "No clipper object is attached to the surface."},
    {directDrawCode(569), "The clipper notification needs a window, or no window was set as the cooperative window."},
    {directDrawCode(570), "The cooperative level cannot be changed because the window has already been subclassed."},
    {directDrawCode(571), "The window cannot be changed because a window is already set for this object."},
    {directDrawCode(572), "No palette object is attached to this surface."},
    {directDrawCode(573), "There is no hardware support for 16- or 256-colour palettes."},
    {directDrawCode(574), "A fast blit cannot be done because a clipper is attached to the destination surface."},
    {directDrawCode(575), "There is no blit hardware present or available."},
    {directDrawCode(576), "There is no DirectDraw raster operation hardware present or available."},
    {directDrawCode(577), "The overlay position was asked for while the overlay is hidden."},
    {directDrawCode(578), "The overlay position was asked for while the overlay has no destination."},
    {directDrawCode(579), "The position of the overlay on the destination is no longer valid."},
    {directDrawCode(580), "An overlay operation was asked of a surface that is not an overlay."},
    {directDrawCode(581), "Another application already holds exclusive mode."},
    {directDrawCode(582), "The surface to flip is not part of a flipping chain."},
    {directDrawCode(583), "Primary surfaces and surfaces with implicit attachments cannot be duplicated."},
    {directDrawCode(584), "The surface was not locked, so it cannot be unlocked."},
    {directDrawCode(585), "No device context could be created for this surface."},
    {directDrawCode(586), "No device context was ever created for this surface."},
    {directDrawCode(587), "This surface cannot be restored because it was created in a different display mode."},
    {directDrawCode(588), "This surface cannot be restored because it was created implicitly."},
    {directDrawCode(589), "The surface is not palette-based."},
};

// Written only by VRXDDError; the lookups in this file take their code from the argument or from
// GetLastError, never from this value.
int lastDirectDrawError = 0;

}  // namespace

// Scans the table from the start and returns the first entry whose code equals the argument's bit
// pattern. The int-to-uint32_t conversion is modular, so a negative int such as -2005532667
// becomes 0x88760005 and finds directDrawCode(5). Zero has an entry of its own; any code with no
// entry gives the fixed fallback text, so the result is never null.
const char *VRXConsoleGetDDErrorString(int code) {
  for (const ResultText &entry : resultTexts)
    if (entry.code == static_cast<uint32_t>(code)) return entry.text;
  return "Unrecognized error value.";
}

// Looks up the calling thread's last-error value rather than a stored DirectDraw result, so any
// platform call made in between changes which text comes back; a value with no entry gives the
// fallback text.
const char *VRXConsoleGetLastDDErrorString(void) {
  return VRXConsoleGetDDErrorString(static_cast<int>(GetLastError()));
}

// Stores the code and hands the same value back unchanged, so a call can wrap an expression
// without altering its result; the stored value lasts until the next call.
int VRXDDError(int code) {
  lastDirectDrawError = code;
  return lastDirectDrawError;
}
