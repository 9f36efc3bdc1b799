// StretchDIBits and BitBlt against a plain memcpy of the same bytes, and
// text drawing with its glyph cache.
#include <windows.h>
#include <winlayer/surface.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// Every benchmark draws into this frame: 1024 × 768. A 24-bit picture of it is 2,359,296 bytes and
// a 32-bit one is 3,145,728.
constexpr int kWidth = 1024, kHeight = 768;

// Holds a surface and a surface DC that covers all of it, with origin 0,0. The destructor releases
// the DC before it destroys the surface the DC draws on.
struct Screen {
  Screen() : surface(winlayer::gdi::createSurface(kWidth, kHeight)) {
    dc = winlayer::gdi::createSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, kWidth, kHeight});
  }
  ~Screen() {
    winlayer::gdi::releaseSurfaceDC(dc);
    winlayer::gdi::destroySurface(surface);
  }
  winlayer::gdi::Surface *surface;
  HDC dc;
};

// These two copies are baselines for the GDI calls below. The same byte counts go to
// SetBytesProcessed so the reports compare as throughput, and DoNotOptimize keeps the copy from
// being dropped.
void MemcpyOfA24BitPicture(benchmark::State &state) {
  std::vector<unsigned char> from(size_t{kWidth} * kHeight * 3, 7), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(from.size()));
}
BENCHMARK(MemcpyOfA24BitPicture);

void MemcpyOfA32BitPicture(benchmark::State &state) {
  std::vector<uint32_t> from(size_t{kWidth} * kHeight, 7), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(from.size() * 4));
}
BENCHMARK(MemcpyOfA32BitPicture);

void StretchDIBitsOneToOne24Bit(benchmark::State &state) {
  Screen screen;
  std::vector<unsigned char> bits(size_t{kWidth} * kHeight * 3);
  // The bytes are i * 31, truncated, so neighbouring pixels differ instead of the buffer being one
  // colour.
  for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<unsigned char>(i * 31);
  BITMAPINFO info{};
  // A positive height makes this a bottom-up DIB. Source and destination are the same size, so no
  // scaling happens.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), kWidth, kHeight, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  for (auto _ : state)
    StretchDIBits(screen.dc, 0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bits.size()));
}
BENCHMARK(StretchDIBitsOneToOne24Bit);

void BitBltOneToOne(benchmark::State &state) {
  Screen screen;
  // The screen DC is a surface DC, not a memory DC, so the compatible bitmap is made with depth 0.
  // The old selection is put back before the bitmap is deleted.
  HDC memory = CreateCompatibleDC(screen.dc);
  HBITMAP bitmap = CreateCompatibleBitmap(screen.dc, kWidth, kHeight);
  HGDIOBJ old = SelectObject(memory, bitmap);
  for (auto _ : state) BitBlt(screen.dc, 0, 0, kWidth, kHeight, memory, 0, 0, SRCCOPY);
  state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 4);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}
BENCHMARK(BitBltOneToOne);

void StretchDIBitsScaledUp(benchmark::State &state) {
  Screen screen;
  std::vector<unsigned char> bits(size_t{320} * 240 * 3, 90);
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 320, 240, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // A 320 × 240 image is stretched to the full frame. No byte count is reported, only time.
  SetStretchBltMode(screen.dc, COLORONCOLOR);
  for (auto _ : state)
    StretchDIBits(screen.dc, 0, 0, kWidth, kHeight, 0, 0, 320, 240, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}
BENCHMARK(StretchDIBitsScaledUp);

void TextOutLine(benchmark::State &state) {
  Screen screen;
  // The negative height asks for a character height of 13 units. The same line is drawn on each
  // iteration, so after the first the glyphs are cached. sizeof line - 1 leaves out the
  // terminating NUL.
  HFONT font = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
  HGDIOBJ old = SelectObject(screen.dc, font);
  const char line[] = "Sending info please wait... Your registration has been sent correctly";
  for (auto _ : state) TextOutA(screen.dc, 10, 10, line, sizeof line - 1);
  SelectObject(screen.dc, old);
  DeleteObject(font);
}
BENCHMARK(TextOutLine);

}  // namespace
