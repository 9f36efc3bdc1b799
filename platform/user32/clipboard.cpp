// The clipboard, kept in the process: a headless process has a clipboard of
// its own. Data are global-memory handles that belong to the clipboard once
// set; it frees them when they are replaced or emptied away. One thread at a
// time holds it open.
#include <cstring>
#include <map>
#include <mutex>

#include "controls.h"
#include "window.h"

namespace winlayer::user32 {
namespace {

constexpr DWORD kErrorClipboardNotOpen = 1418;

struct Clipboard {
  std::mutex mutex;
  DWORD openThread = 0;  // 0: closed
  HWND openWindow = nullptr;
  HWND owner = nullptr;  // the window that last emptied it
  std::map<UINT, HANDLE> data;
};

Clipboard &clipboard() {
  static Clipboard board;
  return board;
}

// Whether the calling thread holds the clipboard open; sets the error when not.
bool openedByCaller(const Clipboard &board) {
  if (board.openThread == GetCurrentThreadId()) return true;
  SetLastError(kErrorClipboardNotOpen);
  return false;
}

}  // namespace

bool copyTextToClipboard(HWND owner, const std::string &text) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (memory == nullptr) return false;
  auto *bytes = static_cast<char *>(GlobalLock(memory));
  std::memcpy(bytes, text.c_str(), text.size() + 1);
  GlobalUnlock(memory);
  if (!OpenClipboard(owner)) {
    GlobalFree(memory);
    return false;
  }
  EmptyClipboard();
  const bool stored = SetClipboardData(CF_TEXT, memory) != nullptr;
  if (!stored) GlobalFree(memory);
  CloseClipboard();
  return stored;
}

bool clipboardText(HWND owner, std::string *text) {
  if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(owner)) return false;
  HANDLE memory = GetClipboardData(CF_TEXT);
  const char *bytes = memory != nullptr ? static_cast<const char *>(GlobalLock(memory)) : nullptr;
  if (bytes != nullptr) {
    // The text ends at its terminator or at the end of the block, whichever comes first.
    text->assign(bytes, strnlen(bytes, GlobalSize(memory)));
    GlobalUnlock(memory);
  }
  CloseClipboard();
  return bytes != nullptr;
}

}  // namespace winlayer::user32

using namespace winlayer::user32;

BOOL WINAPI OpenClipboard(HWND owner) {
  Clipboard &board = clipboard();
  std::lock_guard<std::mutex> lock(board.mutex);
  if (board.openThread != 0 && board.openThread != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  board.openThread = GetCurrentThreadId();
  board.openWindow = owner;
  return TRUE;
}

BOOL WINAPI CloseClipboard(void) {
  Clipboard &board = clipboard();
  std::lock_guard<std::mutex> lock(board.mutex);
  if (!openedByCaller(board)) return FALSE;
  board.openThread = 0;
  board.openWindow = nullptr;
  return TRUE;
}

BOOL WINAPI EmptyClipboard(void) {
  Clipboard &board = clipboard();
  std::lock_guard<std::mutex> lock(board.mutex);
  if (!openedByCaller(board)) return FALSE;
  for (auto &entry : board.data)
    if (entry.second != nullptr) GlobalFree(entry.second);
  board.data.clear();
  board.owner = board.openWindow;
  return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT format, HANDLE data) {
  Clipboard &board = clipboard();
  std::lock_guard<std::mutex> lock(board.mutex);
  if (!openedByCaller(board)) return nullptr;
  HANDLE &slot = board.data[format];
  if (slot != nullptr && slot != data) GlobalFree(slot);
  slot = data;
  return data;
}

HANDLE WINAPI GetClipboardData(UINT format) {
  Clipboard &board = clipboard();
  std::lock_guard<std::mutex> lock(board.mutex);
  if (!openedByCaller(board)) return nullptr;
  auto found = board.data.find(format);
  return found != board.data.end() ? found->second : nullptr;
}

BOOL WINAPI IsClipboardFormatAvailable(UINT format) {
  Clipboard &board = clipboard();
  std::lock_guard<std::mutex> lock(board.mutex);
  return board.data.count(format) != 0;
}

int WINAPI CountClipboardFormats(void) {
  Clipboard &board = clipboard();
  std::lock_guard<std::mutex> lock(board.mutex);
  return static_cast<int>(board.data.size());
}

HWND WINAPI GetClipboardOwner(void) {
  Clipboard &board = clipboard();
  std::lock_guard<std::mutex> lock(board.mutex);
  return board.owner;
}
