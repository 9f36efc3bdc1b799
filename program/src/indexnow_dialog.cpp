/*
 * Runs the modal IndexNow settings dialog. openIndexNowDialog remembers the site form and opens
 * the dialog, whose procedure loads the settings file (creating a key if none is stored), fills
 * the boxes and keeps the key-file line in step with the key box. Save reads the boxes back,
 * checks them against the form's address with checkIndexNow, and writes the file only when they
 * pass. Write key file stores the key in a file named after it, in a folder the user picks. The
 * form pointer is state shared between the open call and the procedure, so it must be set before
 * the dialog opens.
 */
#include "indexnow_dialog.h"

#include <vrx32.h>

#include <sstream>
#include <string>

#include "indexnow_request.h"
#include "indexnow_settings.h"
#include "outside_world.h"
#include "program_dir.h"
#include "program_icon.h"

namespace vorlix {

namespace {

// Set by openIndexNowDialog before the dialog opens, and dereferenced by save, which reads only
// the form's address field from it.
const SiteForm *shownForm = nullptr;

// Sizes the buffer to the text length plus one for the terminator, then shrinks it to the count
// actually copied, so the result holds no trailing zero; the text is not trimmed here.
std::string boxText(HWND dialog, int box) {
  HWND control = GetDlgItem(dialog, box);
  std::string value(static_cast<size_t>(GetWindowTextLengthA(control)) + 1, '\0');
  value.resize(static_cast<size_t>(GetWindowTextA(control, value.data(), static_cast<int>(value.size()))));
  return value;
}

// Follows the box as typed: a key "abc12345" shows "abc12345.txt, holding: abc12345", while a
// seven-character key shows the no-key-file notice.
void showKeyFile(HWND dialog) {
  const std::string key = boxText(dialog, kIndexNowKeyBox);
  const std::string shown = validIndexNowKey(key) ? indexNowKeyFileName(key) + ", holding: " + key
                                                  : std::string("(no key file: the key is not valid)");
  SetDlgItemTextA(dialog, kIndexNowKeyFileText, shown.c_str());
}

void show(HWND dialog, const IndexNowSettings &settings) {
  CheckDlgButton(dialog, kIndexNowEnabledBox, settings.enabled ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemTextA(dialog, kIndexNowEndpointBox, settings.endpoint.c_str());
  SetDlgItemTextA(dialog, kIndexNowKeyBox, settings.key.c_str());
  SetDlgItemTextA(dialog, kIndexNowKeyLocationBox, settings.keyLocation.c_str());
  std::string urls;
  // Each URL ends with CR LF, the line break a multi-line edit box shows.
  for (const std::string &url : settings.urls) urls += url + "\r\n";
  SetDlgItemTextA(dialog, kIndexNowUrlsBox, urls.c_str());
  showKeyFile(dialog);
}

IndexNowSettings read(HWND dialog) {
  IndexNowSettings settings;
  settings.enabled = IsDlgButtonChecked(dialog, kIndexNowEnabledBox) == BST_CHECKED;
  settings.endpoint = trimmed(boxText(dialog, kIndexNowEndpointBox));
  settings.key = trimmed(boxText(dialog, kIndexNowKeyBox));
  settings.keyLocation = trimmed(boxText(dialog, kIndexNowKeyLocationBox));
  // A URL holds no blank, so blanks separate them as well as line breaks do.
  std::istringstream words(boxText(dialog, kIndexNowUrlsBox));
  for (std::string url; words >> url;) settings.urls.push_back(url);
  return settings;
}

void refuse(HWND dialog, const std::string &problem) {
  MessageBoxA(dialog, problem.c_str(), "Error", MB_OK | MB_ICONWARNING);
}

// Settings that are switched off are kept as typed, but for the key: the key
// file is made from it whether or not the step runs.
bool save(HWND dialog) {
  const IndexNowSettings settings = read(dialog);
  IndexNowSubmission submission;
  const std::string problem = checkIndexNow(settings, text(*shownForm, field::url), submission);
  // The key is checked in every case, other problems only when the step is on. For example, with
  // the step off and an empty URL list and no site address, checkIndexNow reports the list but the
  // settings are still saved; an invalid key is refused with kIndexNowKeyProblem even then.
  if (!validIndexNowKey(settings.key) || (settings.enabled && !problem.empty())) {
    refuse(dialog, validIndexNowKey(settings.key) ? problem : kIndexNowKeyProblem);
    return false;
  }
  // Returning false keeps the dialog open, so nothing typed is lost when the file cannot be
  // written.
  if (!writeIndexNowSettings(settings)) {
    refuse(dialog, std::string("The settings could not be written into ") + kIndexNowFileName + ".");
    return false;
  }
  return true;
}

// An invalid key is refused before any file dialog opens; the file holds the trimmed key alone.
void writeKeyFile(HWND dialog) {
  const std::string key = trimmed(boxText(dialog, kIndexNowKeyBox));
  if (!validIndexNowKey(key)) return refuse(dialog, kIndexNowKeyProblem);
  const std::string name = indexNowKeyFileName(key);
  const char *chosen = VRXSaveFileDialog(dialog, 0, "Key file (*.txt)|*.txt", name.c_str());
  if (chosen == nullptr) return;
  // Only the folder is the user's choice: the protocol fixes the file's name.
  std::string folder = chosen;
  // For example "C:/sites/demo/other.txt" gives folder "C:/sites/demo" and the file
  // "C:/sites/demo/<key>.txt"; a chosen name with no '/' gives folder ".".
  const size_t slash = folder.rfind('/');
  folder = slash == std::string::npos ? "." : folder.substr(0, slash);
  const std::string path = folder + "/" + name;
  if (!saveWholeFile(path, key))
    return refuse(dialog, "The key file " + name + " could not be written in " + folder + ".");
  const std::string told = "The key file " + name + " is written in " + folder +
                           ".\r\nPut it on your site at the key location (by default the root of your site).";
  MessageBoxA(dialog, told.c_str(), "Info", MB_OK | MB_ICONINFORMATION);
}

INT_PTR CALLBACK IndexNowProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      setProgramIcon(dialog);
      VRXCenterWindow(dialog);
      // When the file holds no key, ensureIndexNowKey generates one and writes the file at once,
      // so a key exists before the user sees the dialog.
      IndexNowSettings settings = readIndexNowSettings();
      ensureIndexNowKey(settings);
      show(dialog, settings);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kIndexNowKeyBox:
          // Refreshes the key-file line on each edit of the key box.
          if (HIWORD(wParam) == EN_CHANGE) showKeyFile(dialog);
          return TRUE;
        case kIndexNowNewKeyButton:
          SetDlgItemTextA(dialog, kIndexNowKeyBox, generateIndexNowKey().c_str());
          showKeyFile(dialog);
          return TRUE;
        case kIndexNowWriteKeyButton: writeKeyFile(dialog); return TRUE;
        case kIndexNowSaveButton:
          // Closes only when the save succeeds; a refused save leaves the dialog open with the
          // user's input.
          if (save(dialog)) VRXCloseModalDialog(dialog);
          return TRUE;
        case kIndexNowCancelButton:
        // Cancel drops what was typed since the last save, though a key generated on opening is
        // already in the file.
        case IDCANCEL: VRXCloseModalDialog(dialog); return TRUE;
        default: return FALSE;
      }
    case WM_CLOSE: VRXCloseModalDialog(dialog); return TRUE;
    default: return FALSE;
  }
}

}  // namespace

// Only the form's address is stored, so the form must outlive the dialog.
void openIndexNowDialog(HWND owner, const SiteForm &form) {
  shownForm = &form;
  VRXOpenModalDialog(owner, "INDEXNOW", IndexNowProcedure);
}

}  // namespace vorlix
