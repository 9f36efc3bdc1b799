// The SDL display: each top-level window of the layer is a borderless window
// on the person's desktop showing exactly the window's surface; the layer
// draws caption and frame itself and moves the window when its caption is
// dragged, so the look is the same on every desktop, with or without a
// window manager.
//
// SDL wants one thread for its video calls. That is the display's own thread:
// the layer's calls only record what changed and wake it; it then creates,
// moves and updates the windows, and turns SDL's events into the layer's
// input. Between events it sleeps in poll() on the X connection and on a
// descriptor that the layer's calls signal: those calls never touch X, so
// only this thread sees the connection break, and an idle program costs no
// CPU.
#include <SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <winlayer/ansi_code_page.h>

#include "../drivers.h"
#include "sdl_input.h"
#include "x_link.h"

namespace winlayer::desktop {
namespace {

struct Shown {
  SDL_Window *window = nullptr;
  RECT place{};  // where the layer put it, screen coordinates
  bool visible = false;
  std::string title;
  std::vector<uint32_t> pixels;  // the layer's surface as last presented
  int width = 0, height = 0;
  std::vector<uint32_t> icon;  // 0xAARRGGBB
  int iconWidth = 0, iconHeight = 0;
  RECT damage{};  // not yet on screen
  bool created = false, moved = false, shownChanged = false, titleChanged = false, iconChanged = false;
  bool destroyed = false;
};

struct State {
  std::mutex mutex;
  std::map<HWND, Shown> windows;
  std::vector<HWND> stacking;  // top first
  bool restacked = false;
  int cursor = 0;  // a system cursor id (IDC_*), 0 for none set
  bool cursorChanged = false;
  bool wakePending = false;
  int wakeDescriptor = -1;
  std::atomic<bool> running{false};
  std::atomic<bool> lost{false};
  // open()'s promise while the display's thread starts.
  std::atomic<std::promise<bool> *> starting{nullptr};
  std::map<Uint32, HWND> windowIds;  // SDL window id -> layer window
};

State &state() {
  static auto *shared = new State;
  return *shared;
}

// Called with the lock held: one wake-up event at a time is enough.
void wake(State &shared) {
  if (!shared.running || shared.wakePending) return;
  shared.wakePending = true;
  const uint64_t one = 1;
  (void)!write(shared.wakeDescriptor, &one, sizeof one);
}

void unionDamage(RECT &damage, const RECT &more) {
  if (IsRectEmpty(&damage))
    damage = more;
  else
    UnionRect(&damage, &damage, &more);
}

// --- On the display's thread -------------------------------------------------

SDL_Cursor *cursors[4] = {};

void copyDamage(SDL_Window *window, const Shown &shown, const RECT &damage) {
  SDL_Surface *surface = SDL_GetWindowSurface(window);
  if (surface == nullptr || shown.pixels.empty()) return;
  RECT area{0, 0, std::min(shown.width, surface->w), std::min(shown.height, surface->h)};
  IntersectRect(&area, &area, &damage);
  if (IsRectEmpty(&area)) return;
  SDL_Rect rect{area.left, area.top, area.right - area.left, area.bottom - area.top};
  const uint32_t *from = shown.pixels.data() + static_cast<size_t>(area.top) * shown.width + area.left;
  SDL_LockSurface(surface);
  // Our pixels are 0x00RRGGBB words, SDL's XRGB8888.
  SDL_ConvertPixels(
      rect.w, rect.h, SDL_PIXELFORMAT_XRGB8888, from, shown.width * 4, surface->format->format,
      static_cast<uint8_t *>(surface->pixels) + rect.y * surface->pitch + rect.x * surface->format->BytesPerPixel,
      surface->pitch);
  SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurfaceRects(window, &rect, 1);
}

void applyCursor(int id) {
  int shape = 0;
  switch (id) {
    case 32513: shape = 1; break;  // IDC_IBEAM
    case 32514: shape = 2; break;  // IDC_WAIT
    case 32642:
    case 32643:
    case 32644:
    case 32645: shape = 3; break;  // the sizing arrows
    default: break;
  }
  static constexpr SDL_SystemCursor kShapes[4] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_IBEAM,
                                                  SDL_SYSTEM_CURSOR_WAIT, SDL_SYSTEM_CURSOR_SIZEALL};
  if (cursors[shape] == nullptr) cursors[shape] = SDL_CreateSystemCursor(kShapes[shape]);
  if (cursors[shape] != nullptr) SDL_SetCursor(cursors[shape]);
}

// Brings SDL's windows in line with what the layer said since the last wake.
void showIcon(const Shown &shown) {
  if (shown.icon.empty()) return;
  SDL_Surface *picture =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t *>(shown.icon.data()), shown.iconWidth, shown.iconHeight,
                                         32, shown.iconWidth * 4, SDL_PIXELFORMAT_ARGB8888);
  if (picture == nullptr) return;
  SDL_SetWindowIcon(shown.window, picture);
  SDL_FreeSurface(picture);
}

void applyChanges(State &shared) {
  std::unique_lock<std::mutex> lock(shared.mutex);
  shared.wakePending = false;
  for (auto it = shared.windows.begin(); it != shared.windows.end();) {
    Shown &shown = it->second;
    if (shown.destroyed) {
      if (shown.window != nullptr) {
        shared.windowIds.erase(SDL_GetWindowID(shown.window));
        SDL_DestroyWindow(shown.window);
      }
      it = shared.windows.erase(it);
      continue;
    }
    const int width = std::max<LONG>(shown.place.right - shown.place.left, 1);
    const int height = std::max<LONG>(shown.place.bottom - shown.place.top, 1);
    // Made when first shown, at its place then: a window that X maps for the
    // first time goes where it was made.
    if (shown.created && shown.visible) {
      shown.created = false;
      shown.moved = false;
      shown.window = SDL_CreateWindow(text::utf8FromAnsi(shown.title).c_str(), shown.place.left, shown.place.top, width,
                                      height, SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
      if (shown.window != nullptr) shared.windowIds[SDL_GetWindowID(shown.window)] = it->first;
    }
    if (shown.window == nullptr) {
      ++it;
      continue;
    }
    if (shown.titleChanged) {
      shown.titleChanged = false;
      SDL_SetWindowTitle(shown.window, text::utf8FromAnsi(shown.title).c_str());
    }
    if (shown.iconChanged) {
      shown.iconChanged = false;
      showIcon(shown);
    }
    if (shown.moved) {
      shown.moved = false;
      int oldWidth = 0, oldHeight = 0;
      SDL_GetWindowSize(shown.window, &oldWidth, &oldHeight);
      if (oldWidth != width || oldHeight != height) {
        SDL_SetWindowSize(shown.window, width, height);
        shown.damage = {0, 0, shown.width, shown.height};
      }
      SDL_SetWindowPosition(shown.window, shown.place.left, shown.place.top);
    }
    if (shown.shownChanged) {
      shown.shownChanged = false;
      if (shown.visible) {
        SDL_ShowWindow(shown.window);
        shown.damage = {0, 0, shown.width, shown.height};
      } else {
        SDL_HideWindow(shown.window);
      }
    }
    if (shown.visible && !IsRectEmpty(&shown.damage)) {
      copyDamage(shown.window, shown, shown.damage);
      SetRectEmpty(&shown.damage);
    }
    ++it;
  }
  if (shared.restacked) {
    shared.restacked = false;
    // Raising from the bottom up leaves the layer's order on screen.
    for (auto it = shared.stacking.rbegin(); it != shared.stacking.rend(); ++it) {
      auto found = shared.windows.find(*it);
      if (found != shared.windows.end() && found->second.window != nullptr && found->second.visible)
        SDL_RaiseWindow(found->second.window);
    }
  }
  if (shared.cursorChanged) {
    shared.cursorChanged = false;
    applyCursor(shared.cursor);
  }
}

void redrawWhole(State &shared, Uint32 windowId) {
  std::lock_guard<std::mutex> lock(shared.mutex);
  auto id = shared.windowIds.find(windowId);
  if (id == shared.windowIds.end()) return;
  auto found = shared.windows.find(id->second);
  if (found == shared.windows.end() || found->second.window == nullptr) return;
  Shown &shown = found->second;
  copyDamage(shown.window, shown, RECT{0, 0, shown.width, shown.height});
}

HWND windowOfId(State &shared, Uint32 windowId) {
  std::lock_guard<std::mutex> lock(shared.mutex);
  auto id = shared.windowIds.find(windowId);
  return id == shared.windowIds.end() ? nullptr : id->second;
}

// The server went away: this thread leaves its loop and the layer goes on as
// if headless; what it hands over is kept and shown nowhere. Called inside
// Xlib, perhaps with the state's lock held: it touches atomics only.
void displayLost() {
  State &shared = state();
  if (shared.lost.exchange(true)) return;
  shared.running = false;
  std::fprintf(stderr, "WINLAYER_DISPLAY: the display went away; running headless\n");
  if (std::promise<bool> *starting = shared.starting.exchange(nullptr)) starting->set_value(false);
}

void startFailed(State &shared, const char *why) {
  std::fprintf(stderr, "WINLAYER_DISPLAY: SDL cannot start (%s); running headless\n", why);
  if (std::promise<bool> *starting = shared.starting.exchange(nullptr)) starting->set_value(false);
}

void handle(State &shared, SdlInput &input, const SDL_Event &event) {
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
    redrawWhole(shared, event.window.windowID);
  else
    input.translate(event);
}

void run(State &shared) {
  watchXConnection(displayLost);
  // Without a window manager the pointer gives the focus, just before a
  // click: the click must still count.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The window surfaces go to X as they are, with no GL context between:
  // nothing then holds the connection when the process ends.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return startFailed(shared, SDL_GetError());
  // A window never shown holds the connection that the thread waits on.
  SDL_Window *anchor = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
  const int connection = anchor != nullptr ? adoptXConnection(anchor) : -1;
  if (connection < 0) return startFailed(shared, "no X11 connection");
  {
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.wakeDescriptor = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (shared.wakeDescriptor < 0) return startFailed(shared, "no eventfd");
    shared.running = !shared.lost;
  }
  SDL_StartTextInput();
  if (std::promise<bool> *starting = shared.starting.exchange(nullptr)) starting->set_value(shared.running);
  SdlInput input([&shared](Uint32 windowId) { return windowOfId(shared, windowId); });
  while (shared.running) {
    applyChanges(shared);
    SDL_Event event;
    while (shared.running && SDL_PollEvent(&event)) handle(shared, input, event);
    if (!shared.running || xEventsQueued()) continue;
    pollfd waits[2] = {{connection, POLLIN, 0}, {shared.wakeDescriptor, POLLIN, 0}};
    if (poll(waits, 2, -1) > 0 && (waits[1].revents & POLLIN)) {
      uint64_t count = 0;
      (void)!read(shared.wakeDescriptor, &count, sizeof count);
    }
  }
}

// --- The layer's side ---------------------------------------------------------

bool open(int, int, int) {
  std::promise<bool> ready;
  std::future<bool> started = ready.get_future();
  state().starting = &ready;
  std::thread([] { run(state()); }).detach();
  return started.get();
}

void createWindow(HWND handle, const RECT &onScreen) {
  State &shared = state();
  std::lock_guard<std::mutex> lock(shared.mutex);
  Shown &shown = shared.windows[handle];
  shown = Shown{};
  shown.place = onScreen;
  shown.created = true;
  wake(shared);
}

void destroyWindow(HWND handle) {
  State &shared = state();
  std::lock_guard<std::mutex> lock(shared.mutex);
  auto found = shared.windows.find(handle);
  if (found == shared.windows.end()) return;
  found->second.destroyed = true;
  wake(shared);
}

void moveWindow(HWND handle, const RECT &onScreen) {
  State &shared = state();
  std::lock_guard<std::mutex> lock(shared.mutex);
  auto found = shared.windows.find(handle);
  if (found == shared.windows.end() || EqualRect(&found->second.place, &onScreen)) return;
  found->second.place = onScreen;
  found->second.moved = true;
  wake(shared);
}

void showWindow(HWND handle, bool visible) {
  State &shared = state();
  std::lock_guard<std::mutex> lock(shared.mutex);
  auto found = shared.windows.find(handle);
  if (found == shared.windows.end() || found->second.visible == visible) return;
  found->second.visible = visible;
  found->second.shownChanged = true;
  wake(shared);
}

void restack(const HWND *topFirst, size_t count) {
  State &shared = state();
  std::lock_guard<std::mutex> lock(shared.mutex);
  std::vector<HWND> order(topFirst, topFirst + count);
  if (order == shared.stacking) return;
  shared.stacking = std::move(order);
  shared.restacked = true;
  wake(shared);
}

void present(HWND handle, const uint32_t *pixels, int width, int height, const RECT &damage) {
  State &shared = state();
  std::lock_guard<std::mutex> lock(shared.mutex);
  auto found = shared.windows.find(handle);
  if (found == shared.windows.end() || pixels == nullptr || width <= 0 || height <= 0) return;
  Shown &shown = found->second;
  RECT area{0, 0, width, height};
  if (shown.width != width || shown.height != height) {
    shown.pixels.assign(static_cast<size_t>(width) * height, 0);
    shown.width = width;
    shown.height = height;
  } else {
    IntersectRect(&area, &area, &damage);
  }
  if (IsRectEmpty(&area)) return;
  for (LONG y = area.top; y < area.bottom; ++y) {
    const size_t row = static_cast<size_t>(y) * width;
    std::memcpy(&shown.pixels[row + area.left], pixels + row + area.left, (area.right - area.left) * 4);
  }
  unionDamage(shown.damage, area);
  wake(shared);
}

void setCursor(HCURSOR cursor) {
  State &shared = state();
  std::lock_guard<std::mutex> lock(shared.mutex);
  shared.cursor = systemCursorId(cursor);
  shared.cursorChanged = true;
  wake(shared);
}

void setTitle(HWND handle, const char *title) {
  State &shared = state();
  std::lock_guard<std::mutex> lock(shared.mutex);
  auto found = shared.windows.find(handle);
  if (found == shared.windows.end()) return;
  found->second.title = title != nullptr ? title : "";
  found->second.titleChanged = true;
  wake(shared);
}

void setIcon(HWND handle, const uint32_t *pixels, int width, int height) {
  State &shared = state();
  std::lock_guard<std::mutex> lock(shared.mutex);
  auto found = shared.windows.find(handle);
  if (found == shared.windows.end()) return;
  Shown &shown = found->second;
  if (pixels != nullptr && width > 0 && height > 0)
    shown.icon.assign(pixels, pixels + static_cast<size_t>(width) * height);
  else
    shown.icon.clear();
  shown.iconWidth = shown.icon.empty() ? 0 : width;
  shown.iconHeight = shown.icon.empty() ? 0 : height;
  shown.iconChanged = true;
  wake(shared);
}

constexpr Display kSdl{"sdl",   open,    createWindow, destroyWindow, moveWindow, showWindow,
                       restack, present, setCursor,    setTitle,      setIcon};

}  // namespace

const Display &sdlDisplay() { return kSdl; }

}  // namespace winlayer::desktop
