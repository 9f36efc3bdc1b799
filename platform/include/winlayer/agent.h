/* The user agent: everything a person would do at the screen goes through
   it. Headless, tests script its answers; unscripted, a message box is
   answered with its default button. The agent keeps a transcript of what a
   person would have seen (message boxes, dialogs opened and closed, shell
   and help requests), appended to the file named by WINLAYER_TRANSCRIPT.
   When WINLAYER_SNAPSHOTS names a folder, every top-level window is saved
   there as a PNG when it closes.

   Acting on windows: a dialog handler runs on the dialog's thread as soon as
   a dialog is on screen; from there (or from any other thread) click, type,
   pressKey, text and saveSnapshot act like a person at the screen, served by
   the window's thread, and return once the window has handled the input.
   The C functions at the end offer the same to the program's automation. */
#ifndef WINLAYER_AGENT_H
#define WINLAYER_AGENT_H

#include <windows.h>

#ifdef __cplusplus
#include <functional>
#include <string>
#include <vector>

namespace winlayer::agent {

struct TranscriptEntry {
  std::string kind;     // "MessageBox", "Dialog", "Shell", "Help", ...
  std::string caption;  // caption or title
  std::string text;     // what was shown or asked
  std::string answer;   // what the person answered, if anything
};

struct MessageBoxRequest {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
};

// Answers queued for the next message boxes, in order.
WINLAYER_EXPORT void queueMessageBoxAnswer(int answer);
// A handler that answers every message box when no queued answer is left;
// an empty function restores the default button.
WINLAYER_EXPORT void setMessageBoxHandler(std::function<int(const MessageBoxRequest &)> handler);
// The answer a person would give to a message box (used by MessageBoxA);
// 0 on a real display when no answer is queued or scripted: the person at
// the display answers through the box itself.
WINLAYER_EXPORT int answerMessageBox(const MessageBoxRequest &request);
// The default button of a message box type.
WINLAYER_EXPORT int defaultMessageBoxAnswer(UINT type);
// Name of an answer id ("OK", "Cancel", "Yes", ...).
WINLAYER_EXPORT const char *answerName(int answer);

// A handler that acts on every dialog once it is first on screen (modal or
// modeless; message boxes are answered through the handler above), on the
// dialog's thread; an empty function removes it.
WINLAYER_EXPORT void setDialogHandler(std::function<void(HWND dialog)> handler);
// Called by the window manager when a dialog is on screen.
WINLAYER_EXPORT void dialogShown(HWND dialog);

// A person's actions. Each is carried out by the window's thread.
// Clicks the middle of a control (a button is pressed and released on it).
WINLAYER_EXPORT bool click(HWND control);
// Clicks a point given in the window's client coordinates: the deepest
// visible, enabled child there receives it (in its middle, or where the
// point lies when that is on its frame, such as its scroll bars).
WINLAYER_EXPORT bool clickAt(HWND window, int x, int y);
// Presses the left button at `from` and lets it go at `to`, moving the pointer
// between, both in the window's own coordinates (its top-left corner is 0,0),
// so that a title bar can be dragged.
WINLAYER_EXPORT bool drag(HWND window, POINT from, POINT to);
// Focuses `control` as tabbing to it would (an edit's text is selected, so
// the typing replaces it) unless it has the focus already or is null (the
// focused window), and types the text;
// "\n" is Enter, "\t" Tab, "\b" Backspace, "\x1b" Escape.
WINLAYER_EXPORT bool type(HWND control, const std::string &text);
// Presses and releases one virtual key in the focused window of `window`'s thread.
WINLAYER_EXPORT bool pressKey(HWND window, int virtualKey);
// The same with `heldKey` (VK_SHIFT, VK_CONTROL) held down meanwhile, as for
// Shift+Right or Ctrl+Insert.
WINLAYER_EXPORT bool pressKeyWith(HWND window, int heldKey, int virtualKey);
// Closes a window as its title bar's close box would (WM_SYSCOMMAND SC_CLOSE).
WINLAYER_EXPORT bool close(HWND window);
// What a window shows as its text.
WINLAYER_EXPORT std::string text(HWND window);
// The first visible top-level window with this title, or null.
WINLAYER_EXPORT HWND findWindow(const std::string &title);
// Paints what is pending and writes the window as a PNG file.
WINLAYER_EXPORT bool saveSnapshot(HWND window, const std::string &path);
// The same for the whole screen: every visible top-level window (menus and
// drop-down lists too) in stacking order on the desktop's colour.
WINLAYER_EXPORT bool saveScreenSnapshot(const std::string &path);

WINLAYER_EXPORT void record(const TranscriptEntry &entry);
WINLAYER_EXPORT std::vector<TranscriptEntry> transcript();
// Forgets the transcript and every scripted answer.
WINLAYER_EXPORT void reset();

// The common dialogs (open, save, colour, font, print). Each takes the next
// queued answer; with none left a person is taken to cancel it.
struct CommonDialogAnswer {
  bool ok = false;      // false: Cancel
  std::string path;     // file dialogs: the name typed; print: the PDF to write
  int filterIndex = 0;  // file dialogs: the filter chosen (1-based), 0 keeps the caller's
  COLORREF color = 0;   // colour dialog
  std::string face;     // font dialog: the face ("" keeps the initial one)
  int pointSize = 0;    // font dialog: whole points (0 keeps the initial size)
  bool bold = false;    // font dialog
  bool italic = false;  // font dialog
  int copies = 0;       // print dialog: 0 keeps the caller's
};
WINLAYER_EXPORT void queueCommonDialogAnswer(const CommonDialogAnswer &answer);
// The answer for the common dialog being shown (used by the dialogs).
WINLAYER_EXPORT CommonDialogAnswer nextCommonDialogAnswer();
// Forgets the queued common-dialog answers.
WINLAYER_EXPORT void clearCommonDialogAnswers();
// Results queued for the next headless shell requests (ShellExecuteA), in
// order; with none left the answer is SE_ERR_NOASSOC (31). Forgotten by
// clearCommonDialogAnswers too.
WINLAYER_EXPORT void queueShellAnswer(int result);
WINLAYER_EXPORT int nextShellAnswer();

// Menus. Chooses an item of the menu bar of `window`'s top-level window as a
// person would: each pop-up on the way opens (WM_INITMENU, WM_INITMENUPOPUP
// first) and the chosen command arrives in WM_COMMAND. `path` names the
// items from the bar down by their shown text (no '&', no shortcut text,
// case and outer blanks ignored). A missing or grayed item is refused:
// false, and the refusal is in the transcript ("Menu" entries record
// choices and refusals).
WINLAYER_EXPORT bool chooseMenuItem(HWND window, const std::vector<std::string> &path);
// The same for the item with this command id, wherever it is in the bar.
WINLAYER_EXPORT bool chooseMenuCommand(HWND window, UINT id);

}  // namespace winlayer::agent
#endif

/* The agent for C callers. Booleans are 1 on success. */
WINLAYER_EXTERN_C WINLAYER_EXPORT void WinLayerAgentQueueMessageBoxAnswer(int answer);
WINLAYER_EXTERN_C WINLAYER_EXPORT int WinLayerAgentClick(HWND control);
WINLAYER_EXTERN_C WINLAYER_EXPORT int WinLayerAgentClickAt(HWND window, int x, int y);
WINLAYER_EXTERN_C WINLAYER_EXPORT int WinLayerAgentType(HWND control, const char *text);
WINLAYER_EXTERN_C WINLAYER_EXPORT int WinLayerAgentPressKey(HWND window, int virtualKey);
WINLAYER_EXTERN_C WINLAYER_EXPORT int WinLayerAgentClose(HWND window);
/* Copies the window's text (cut to size - 1 characters); returns its length. */
WINLAYER_EXTERN_C WINLAYER_EXPORT int WinLayerAgentGetText(HWND window, char *buffer, int size);
WINLAYER_EXTERN_C WINLAYER_EXPORT HWND WinLayerAgentFindWindow(const char *title);
WINLAYER_EXTERN_C WINLAYER_EXPORT int WinLayerAgentSaveSnapshot(HWND window, const char *path);
WINLAYER_EXTERN_C WINLAYER_EXPORT int WinLayerAgentSaveScreenSnapshot(const char *path);
/* Menus: the path's item names joined by '|' ("Files|Quit"). */
WINLAYER_EXTERN_C WINLAYER_EXPORT int WinLayerAgentChooseMenuItem(HWND window, const char *path);
WINLAYER_EXTERN_C WINLAYER_EXPORT int WinLayerAgentChooseMenuCommand(HWND window, UINT id);
/* Sets the virtual screen (size and depth); the work area leaves a 30-pixel task bar. */
WINLAYER_EXTERN_C WINLAYER_EXPORT void WinLayerAgentSetScreen(int width, int height, int bitsPerPixel);

#endif
