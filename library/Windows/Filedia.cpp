// The open and save file dialogs. They share one request record and static
// buffers, so a returned path lasts until the next file dialog.
#include <vrx32/dialog.h>
#include <vrx32/report.h>
#include <vrx32/system.h>

#include <cstring>

namespace {

constexpr char module[] = "Windows/Filedia";
constexpr int lineOpening = 62;
constexpr DWORD customFilterSize = 40;  // offered though there is no custom filter
constexpr DWORD fileTitleOffered = 16;  // of the 128-byte title buffer

char filterBuffer[168] = "C++ Programs|*.cpp|C Programs|*.c|Headers|*.h|";
char fileBuffer[128] = "                                  ";  // 34 blanks
char fileTitleBuffer[128] = "                                  ";
char defaultExtensionBuffer[48] = "C";
OPENFILENAMEA request;

// Copies at most what the buffer holds, terminator included.
template <size_t N>
void copyInto(char (&buffer)[N], const char *text) {
  std::strncpy(buffer, text, N - 1);
  buffer[N - 1] = '\0';
}

// "Text|pattern|..." becomes the platform's list of zero-terminated strings
// ending in an empty one.
void convertFilter() {
  for (char *c = filterBuffer; *c != '\0'; ++c)
    if (*c == '|') *c = '\0';
}

void fillRequest(HWND owner, DWORD flags) {
  request.lStructSize = sizeof request;
  request.hwndOwner = owner;
  request.lpstrFilter = filterBuffer;
  request.lpstrCustomFilter = nullptr;
  request.nMaxCustFilter = customFilterSize;
  request.nFilterIndex = 1;
  request.lpstrFile = fileBuffer;
  request.nMaxFile = sizeof fileBuffer;
  request.lpstrFileTitle = fileTitleBuffer;
  request.nMaxFileTitle = fileTitleOffered;
  request.lpstrInitialDir = nullptr;
  request.lpstrTitle = nullptr;
  request.Flags = flags;
}

}  // namespace

char *VRXLoadFileDialog(HWND owner, DWORD flags, const char *filter, const char *default_ext) {
  if (filter != nullptr) copyInto(filterBuffer, filter);
  if (default_ext != nullptr) copyInto(defaultExtensionBuffer, default_ext);
  convertFilter();
  fillRequest(owner, flags | OFN_LONGNAMES);
  request.lpstrDefExt = defaultExtensionBuffer;
  VRXWarningex(module, lineOpening, "VRXLoadFileDialog", "Opening the File Dialog", static_cast<int>(GetLastError()));
  return GetOpenFileNameA(&request) ? fileBuffer : nullptr;
}

// The default extension stays as the last open dialog left it.
char *VRXSaveFileDialog(HWND owner, DWORD flags, const char *filter, const char *initial_name) {
  if (filter != nullptr) copyInto(filterBuffer, filter);
  copyInto(fileBuffer, initial_name);
  convertFilter();
  fillRequest(owner, flags | OFN_LONGNAMES | OFN_OVERWRITEPROMPT);
  return GetSaveFileNameA(&request) ? fileBuffer : nullptr;
}
