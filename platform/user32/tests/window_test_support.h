// A window class that records the messages its windows receive, so that
// tests compare them against a table of the expected sequence.
#ifndef USER32_TESTS_WINDOW_TEST_SUPPORT_H
#define USER32_TESTS_WINDOW_TEST_SUPPORT_H

#include <gtest/gtest.h>
#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

namespace user32_tests {

struct Seen {
  HWND window;
  UINT message;
  bool operator==(const Seen &other) const { return window == other.window && message == other.message; }
};

inline std::mutex seenMutex;
inline std::vector<Seen> seen;

// Painting and text queries come and go with drawing; the tables leave them out.
inline bool recorded(UINT message) {
  switch (message) {
    case WM_NCPAINT:
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_GETDLGCODE:
    case WM_NCHITTEST: return false;
    default: return true;
  }
}

inline LRESULT CALLBACK RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (recorded(message)) {
    std::lock_guard<std::mutex> lock(seenMutex);
    seen.push_back({window, message});
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

inline std::vector<Seen> takeSeen() {
  std::lock_guard<std::mutex> lock(seenMutex);
  std::vector<Seen> out;
  out.swap(seen);
  return out;
}

// Registers a window class of the tests with the given procedure and
// background colour index (none when negative), once per process and name;
// returns the name.
inline const char *registeredClass(const char *name, WNDPROC procedure, int background = -1) {
  WNDCLASSEXA existing{};
  if (GetClassInfoExA(nullptr, name, &existing)) return name;
  WNDCLASSEXA description{};
  description.cbSize = sizeof description;
  description.lpfnWndProc = procedure;
  if (background >= 0) description.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background + 1));
  description.lpszClassName = name;
  EXPECT_NE(RegisterClassExA(&description), 0);
  return name;
}

// Registers the recording class once per process.
inline const char *recordingClass() {
  static const char *name = [] {
    WNDCLASSEXA description{};
    description.cbSize = sizeof description;
    description.lpfnWndProc = RecordingProcedure;
    description.cbWndExtra = 16;
    description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    description.lpszClassName = "Recording";
    EXPECT_NE(RegisterClassExA(&description), 0);
    return "Recording";
  }();
  return name;
}

// Empties the calling thread's queue of what earlier steps left.
inline void drainMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

}  // namespace user32_tests

#endif
