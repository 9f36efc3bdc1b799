// Raw conversions and both quantizers on a 1024 x 768 photograph-like
// picture, beside memcpy of the output bytes (each conversion also reports its
// CPU time over a memcpy of its output in the same run as x_memcpy) and, when it is installed, the
// command-line quantizer `convert -colors 256` on the same picture.
#include <vrx32.h>

#include <benchmark/benchmark.h>
#include <testsupport/cpu_seconds.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// 1024 x 768 gives 786432 pixels, and every byte size below is a multiple of this count.
constexpr int width = 1024, height = 768;
constexpr size_t pixels = size_t(width) * height;

const std::vector<BYTE> &photograph() {
  // The picture is built once, on first use, and shared by all benchmarks. Each pixel's bytes run
  // B, G, R, and each channel is a smooth function of position truncated into 0..255.
  static const std::vector<BYTE> rows = [] {
    std::vector<BYTE> bytes(pixels * 3);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const double u = double(x) / width, v = double(y) / height;
        BYTE *p = &bytes[(size_t(y) * width + x) * 3];
        p[0] = static_cast<BYTE>(int(127.5 + 127.5 * std::sin(6.0 * u + 2.0 * v)));
        p[1] = static_cast<BYTE>(int(255.0 * u * v));
        p[2] = static_cast<BYTE>(int(127.5 + 127.5 * std::cos(5.0 * v - 3.0 * u * u)));
      }
    return bytes;
  }();
  return rows;
}

BYTE *blockOf(size_t bytes) {
  auto *block = static_cast<BYTE *>(GlobalAlloc(GMEM_FIXED, bytes));
  const auto &source = photograph();
  // The picture is repeated until the block is full. A request of pixels * 3 + 1 therefore gets
  // one extra copy of the first byte, and smaller requests take a prefix.
  for (size_t done = 0; done < bytes; done += std::min(bytes - done, source.size()))
    std::memcpy(block + done, source.data(), std::min(bytes - done, source.size()));
  return block;
}

template <typename Convert>
void timeConversion(benchmark::State &state, size_t inputBytes, size_t outputBytes, Convert convert) {
  for (auto _ : state) {
    // Making the input and freeing the output both happen outside the timed region, so only the
    // conversion call is measured.
    state.PauseTiming();
    BYTE *input = blockOf(inputBytes);
    state.ResumeTiming();
    BYTE *output = convert(input);
    benchmark::DoNotOptimize(output);
    state.PauseTiming();
    GlobalFree(output);
    state.ResumeTiming();
  }
  // Throughput is counted in output bytes, not input bytes.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(outputBytes));
  // Against a memcpy of the output in the same run, in CPU time: x_memcpy.
  std::vector<BYTE> from(outputBytes, 1), to(outputBytes);
  const double copy = testsupport::cpuSecondsPerCall([&] {
    std::memcpy(to.data(), from.data(), outputBytes);
    benchmark::DoNotOptimize(to.data());
  });
  std::vector<double> calls;
  // These fifteen calls run outside the benchmark loop. nth_element at index 7 moves the median
  // (the 8th smallest) there, and the counter divides it by the CPU time of one memcpy call.
  for (int round = 0; round < 15; ++round) {
    BYTE *input = blockOf(inputBytes);
    const double start = testsupport::threadCpuSeconds();
    BYTE *output = convert(input);
    calls.push_back(testsupport::threadCpuSeconds() - start);
    GlobalFree(output);
  }
  std::nth_element(calls.begin(), calls.begin() + 7, calls.end());
  state.counters["x_memcpy"] = calls[7] / copy;
}

// Input sizes follow the source depth: 3 bytes per pixel here, 2 for 16-bit, 1 for 8-bit, half a
// byte for 4-bit (393216 bytes) and an eighth for 1-bit (98304 bytes).
void Convert24To16(benchmark::State &state) {
  timeConversion(state, pixels * 3, pixels * 2, [](BYTE *b) { return VRXConvertBitmap24To16(b, width, height); });
}
void Convert16To24(benchmark::State &state) {
  timeConversion(state, pixels * 2, pixels * 3, [](BYTE *b) { return VRXConvertBitmap16To24(b, width, height); });
}
void Convert8To16(benchmark::State &state) {
  timeConversion(state, pixels, pixels * 2,
                 [](BYTE *b) { return VRXConvertBitmap8To16(b, width, height, VRXIpalette); });
}
void Convert4To16(benchmark::State &state) {
  timeConversion(state, pixels / 2, pixels * 2,
                 [](BYTE *b) { return VRXConvertBitmap4To16(b, width, height, VRXIpalette); });
}
void Convert1To16(benchmark::State &state) {
  timeConversion(state, pixels / 8, pixels * 2, [](BYTE *b) { return VRXConvertBitmap1To16(b, width, height); });
}
void ConvertABGRTo16(benchmark::State &state) {
  timeConversion(state, pixels * 3 + 1, pixels * 2, [](BYTE *b) { return VRXConvertBitmapABGRTo16(b, width, height); });
}
void Convert24To16Grey(benchmark::State &state) {
  // The palette is static so the lambda, which captures nothing, can name it; it starts as all
  // zeros.
  static BYTE palette[768];
  timeConversion(state, pixels * 3, pixels * 2,
                 [](BYTE *b) { return VRXConvertBitmap24To16GREY(b, width, height, palette); });
}
void SwapRB24(benchmark::State &state) {
  timeConversion(state, pixels * 3, pixels * 3, [](BYTE *b) { return VRXSwapRB24(b, width, height); });
}

// These are plain copies of the 16-bit and 24-bit output sizes; each is registered after the
// conversions that produce that size.
void timeMemcpy(benchmark::State &state, size_t bytes) {
  std::vector<BYTE> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), to.size());
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
void MemcpyOf16BitOutput(benchmark::State &state) { timeMemcpy(state, pixels * 2); }
void MemcpyOf24BitOutput(benchmark::State &state) { timeMemcpy(state, pixels * 3); }

template <typename Quantize>
void timeQuantizer(benchmark::State &state, Quantize quantize) {
  for (auto _ : state) {
    state.PauseTiming();
    // The 24-bit handle is built from a fresh copy of the picture outside the timed region and
    // deleted outside it too, so every timed call quantizes the same pixels.
    WHANDLE *handle = VRXNewWhandle(width, height, 24, blockOf(pixels * 3));
    state.ResumeTiming();
    quantize(handle);
    state.PauseTiming();
    VRXDeleteWhandle(handle);
    state.ResumeTiming();
  }
}

void QuantizeWu(benchmark::State &state) {
  timeQuantizer(state, [](WHANDLE *h) { VRXQuantizeWu(h, 256); });
}
void QuantizeMedianCut(benchmark::State &state) {
  // The third argument selects dithering: 0 turns it off here, and 1 turns it on in the next
  // benchmark.
  timeQuantizer(state, [](WHANDLE *h) { VRXQuantizeFloyd(h, 256, 0); });
}
void QuantizeMedianCutDithered(benchmark::State &state) {
  timeQuantizer(state, [](WHANDLE *h) { VRXQuantizeFloyd(h, 256, 1); });
}

// The user's alternative: the command-line quantizer on the same picture.
void timeCommandLine(benchmark::State &state, const char *dither) {
  const std::string input = "/tmp/vrx_image_bench.ppm";
  // The benchmark is skipped when `convert` cannot be found on the command path.
  if (std::system("command -v convert > /dev/null 2>&1") != 0) {
    state.SkipWithError("convert is not installed");
    return;
  }
  if (FILE *file = std::fopen(input.c_str(), "wb")) {
    // The output is a binary PPM: a header of width, height and maximum 255, followed by pixels in
    // R, G, B order, which is why each pixel's stored bytes are reversed.
    std::fprintf(file, "P6 %d %d 255\n", width, height);
    for (size_t k = 0; k < pixels; ++k) {
      const BYTE *p = &photograph()[3 * k];
      const BYTE rgb[3] = {p[2], p[1], p[0]};
      std::fwrite(rgb, 1, 3, file);
    }
    std::fclose(file);
  }
  const std::string command = "convert " + input + " -dither " + dither + " -colors 256 /tmp/vrx_image_bench_out.ppm";
  // Each iteration runs a whole process, including reading and writing its files.
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("convert failed");
}
void CommandLineColours256(benchmark::State &state) { timeCommandLine(state, "None"); }
void CommandLineColours256FloydSteinberg(benchmark::State &state) { timeCommandLine(state, "FloydSteinberg"); }

}  // namespace

BENCHMARK(Convert24To16)->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertABGRTo16)->Unit(benchmark::kMillisecond);
BENCHMARK(Convert24To16Grey)->Unit(benchmark::kMillisecond);
BENCHMARK(Convert8To16)->Unit(benchmark::kMillisecond);
BENCHMARK(Convert4To16)->Unit(benchmark::kMillisecond);
BENCHMARK(Convert1To16)->Unit(benchmark::kMillisecond);
BENCHMARK(MemcpyOf16BitOutput)->Unit(benchmark::kMillisecond);
BENCHMARK(Convert16To24)->Unit(benchmark::kMillisecond);
BENCHMARK(SwapRB24)->Unit(benchmark::kMillisecond);
BENCHMARK(MemcpyOf24BitOutput)->Unit(benchmark::kMillisecond);
BENCHMARK(QuantizeWu)->Unit(benchmark::kMillisecond);
BENCHMARK(QuantizeMedianCut)->Unit(benchmark::kMillisecond);
BENCHMARK(QuantizeMedianCutDithered)->Unit(benchmark::kMillisecond);
// These are fixed at three iterations because each iteration spawns a process.
BENCHMARK(CommandLineColours256)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CommandLineColours256FloydSteinberg)->Unit(benchmark::kMillisecond)->Iterations(3);
