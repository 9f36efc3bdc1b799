// The SDL display on the X server that DISPLAY names (for example under
// `xvfb-run -s "-screen 0 1280x1024x24"`): the time from a click to its
// repaint being on the X screen, and the cost of a whole 1024x768 frame
// through the driver beside a bare SDL texture update of the same size. Each
// frame is waited for until the X server shows it, read back through one
// pixel, on both sides alike.
#include <SDL.h>
#include <windows.h>
#include <winlayer/display.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "screen_pixel.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr uint32_t kColours[2] = {0xFF0000, 0x0000FF};

bool haveDisplay(benchmark::State &state) {
  if (std::getenv("DISPLAY") != nullptr && sdlbench::connectToScreen()) return true;
  state.SkipWithError("no X display: set DISPLAY or run under xvfb-run");
  return false;
}

using Clock = std::chrono::steady_clock;

// The bare frame's cost, kept for the driver's ratio in the same run.
double bareFrameSeconds = 0;

double secondsPerIteration(Clock::time_point start, const benchmark::State &state) {
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return state.iterations() > 0 ? seconds / static_cast<double>(state.iterations()) : 0;
}

void waitForPixel(int x, int y, uint32_t colour) {
  while (sdlbench::screenPixel(x, y) != colour) {
  }
}

// A whole frame as an SDL texture: update, copy, present (the software
// renderer into the window's surface, sent to X as the driver's is).
void BareSdlTextureUpdate1024x768(benchmark::State &state) {
  if (!haveDisplay(state)) return;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return state.SkipWithError(SDL_GetError());
  SDL_Window *window = SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, SDL_WINDOW_BORDERLESS);
  SDL_Renderer *renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  SDL_Texture *texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  std::vector<uint32_t> pixels(size_t{kWidth} * kHeight);
  int frame = 0;
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    const uint32_t colour = kColours[++frame % 2];
    std::fill(pixels.begin(), pixels.end(), colour);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), kWidth * 4);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    waitForPixel(kWidth - 1, kHeight - 1, colour);
  }
  bareFrameSeconds = secondsPerIteration(start, state);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 4);
}

LRESULT CALLBACK plainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

void pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

HWND topWindow(const char *className, WNDPROC procedure, RECT place) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = className;
  RegisterClassA(&windowClass);
  HWND window =
      CreateWindowExA(0, className, className, WS_POPUP | WS_VISIBLE, place.left, place.top, place.right - place.left,
                      place.bottom - place.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  UpdateWindow(window);
  pump();
  return window;
}

bool driverOpen(benchmark::State &state) {
  if (!haveDisplay(state)) return false;
  setenv("WINLAYER_DISPLAY", "sdl", 1);
  if (std::strcmp(winlayer::desktop::display().name, "sdl") == 0) return true;
  state.SkipWithError("the SDL display did not open");
  return false;
}

// A whole frame handed to the driver as one damage rectangle.
void DriverPresent1024x768(benchmark::State &state) {
  if (!driverOpen(state)) return;
  HWND window = topWindow("FrameBench", plainProcedure, {0, 0, kWidth, kHeight});
  std::vector<uint32_t> pixels(size_t{kWidth} * kHeight);
  const RECT whole{0, 0, kWidth, kHeight};
  int frame = 0;
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    const uint32_t colour = kColours[++frame % 2];
    std::fill(pixels.begin(), pixels.end(), colour);
    winlayer::desktop::display().present(window, pixels.data(), kWidth, kHeight, whole);
    waitForPixel(kWidth - 1, kHeight - 1, colour);
  }
  // How many bare SDL frames one frame through the driver costs.
  if (bareFrameSeconds > 0) state.counters["vs_bare_sdl"] = secondsPerIteration(start, state) / bareFrameSeconds;
  DestroyWindow(window);
  pump();
  state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 4);
}

COLORREF paintColour = 0;

LRESULT CALLBACK clickedProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) {
    paintColour = paintColour == RGB(255, 0, 0) ? RGB(0, 0, 255) : RGB(255, 0, 0);
    InvalidateRect(window, nullptr, FALSE);
    return 0;
  }
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    HBRUSH brush = CreateSolidBrush(paintColour);
    FillRect(dc, &paint.rcPaint, brush);
    DeleteObject(brush);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// A click handed to the layer as the driver hands it, until the window's
// repaint is on the X screen.
void ClickToPresentedRepaint(benchmark::State &state) {
  if (!driverOpen(state)) return;
  const RECT place{100, 100, 300, 200};
  HWND window = topWindow("ClickBench", clickedProcedure, place);
  const POINT inside{150, 150};
  for (auto _ : state) {
    winlayer::desktop::InputEvent event;
    event.point = inside;
    event.kind = winlayer::desktop::InputKind::MouseDown;
    winlayer::desktop::deliverInput(event);
    event.kind = winlayer::desktop::InputKind::MouseUp;
    winlayer::desktop::deliverInput(event);
    // Each click paints the other colour.
    const uint32_t expected = paintColour == RGB(255, 0, 0) ? kColours[1] : kColours[0];
    do {
      pump();
    } while (sdlbench::screenPixel(inside.x, inside.y) != expected);
  }
  DestroyWindow(window);
  pump();
}

}  // namespace

BENCHMARK(BareSdlTextureUpdate1024x768)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DriverPresent1024x768)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ClickToPresentedRepaint)->Unit(benchmark::kMicrosecond)->UseRealTime();
