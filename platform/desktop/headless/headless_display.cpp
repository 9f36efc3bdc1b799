// The headless display: nothing is shown and no input arrives but the
// agent's. The pixels stay in the window surfaces, where snapshots and
// tests read them.
#include "../drivers.h"

namespace winlayer::desktop {
namespace {

bool open(int, int, int) { return true; }
void createWindow(HWND, const RECT &) {}
void destroyWindow(HWND) {}
void moveWindow(HWND, const RECT &) {}
void showWindow(HWND, bool) {}
void restack(const HWND *, size_t) {}
void present(HWND, const uint32_t *, int, int, const RECT &) {}
void setCursor(HCURSOR) {}
void setTitle(HWND, const char *) {}
void setIcon(HWND, const uint32_t *, int, int) {}

constexpr Display kHeadless{"headless", open,    createWindow, destroyWindow, moveWindow, showWindow,
                            restack,    present, setCursor,    setTitle,      setIcon};

}  // namespace

const Display &headlessDisplay() { return kHeadless; }

}  // namespace winlayer::desktop
