// GIF, JPEG and TIFF files of a 1024 x 768 picture: the library's writers and
// readers beside the bare codec calls on the same pixels. Each JPEG and TIFF
// front-end also reports its CPU time over the bare calls' in the same run as
// x_libjpeg or x_libtiff.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <jpeglib.h>
#include <tiffio.h>
#include <unistd.h>
#include <vrx32.h>
#include <testsupport/cpu_seconds.h>
#include <winlayer/screen.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Both sizes are shared by the handles, the bare codec calls and the items-processed counts.
constexpr int width = 1024, height = 768;

// The process id in the name keeps concurrent runs from writing the same files.
std::string scratch(const char *name) { return "/tmp/vrx_bench_" + std::to_string(getpid()) + "_" + name; }

// Top-down 8-bit indices of smooth shapes with a little texture, as a
// photograph quantized to 256 colours looks.
const std::vector<BYTE> &indices() {
  // Built once on first use and then shared by every benchmark, so later calls cost only a
  // reference.
  static const std::vector<BYTE> rows = [] {
    std::vector<BYTE> bytes(size_t(width) * height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const double u = double(x) / width, v = double(y) / height;
        // The product of sine and cosine stays in [-1, 1], so shade runs from 0 to 255; at x = y =
        // 0 it is int(127.5) = 127.
        const int shade = int(127.5 + 127.5 * std::sin(6.0 * u + 2.0 * v) * std::cos(4.0 * v - u));
        // The texture adds 0 to 4 and the mask wraps overflow, so 254 + 4 becomes 2; at x = 1, y =
        // 0 the texture is 7 % 5 = 2.
        bytes[size_t(y) * width + x] = static_cast<BYTE>((shade + ((x * 7 + y * 13) % 5)) & 0xFF);
      }
    return bytes;
  }();
  return rows;
}

// Top-down RGB rows of the same picture through a colour ramp.
const std::vector<BYTE> &rgb() {
  static const std::vector<BYTE> rows = [] {
    std::vector<BYTE> bytes(size_t(width) * height * 3);
    const auto &index = indices();
    for (size_t i = 0; i < index.size(); ++i) {
      // Red, green and blue follow the same ramp as the 256 palette entries in handleOf and the
      // GIF colour map, so each depth shows one picture.
      bytes[3 * i] = index[i];
      bytes[3 * i + 1] = static_cast<BYTE>(255 - index[i]);
      bytes[3 * i + 2] = static_cast<BYTE>((index[i] * 3) & 0xFF);
    }
    return bytes;
  }();
  return rows;
}

WHANDLE *handleOf(int depth) {
  // The library's global palette gets that ramp again on each call, before the handle is made.
  for (int i = 0; i < 256; ++i) {
    VRXIpalette[3 * i] = static_cast<BYTE>(i);
    VRXIpalette[3 * i + 1] = static_cast<BYTE>(255 - i);
    VRXIpalette[3 * i + 2] = static_cast<BYTE>((i * 3) & 0xFF);
  }
  // One or three bytes per pixel gives 1024 or 3072 bytes per row; both are multiples of four, so
  // the rows need no padding.
  const size_t rowBytes = size_t(width) * (depth / 8);
  auto *block = static_cast<BYTE *>(GlobalAlloc(GMEM_FIXED, rowBytes * height));
  // The handle holds the rows bottom-up, so that it is the same picture as the peers get.
  for (int y = 0; y < height; ++y) {
    // Top-down row y lands at row height - 1 - y, e.g. row 0 at row 767.
    BYTE *stored = block + rowBytes * size_t(height - 1 - y);
    if (depth == 8) {
      std::memcpy(stored, &indices()[rowBytes * size_t(y)], rowBytes);
    } else {
      // Blue, green, red.
      const BYTE *source = &rgb()[rowBytes * size_t(y)];
      for (size_t i = 0; i < rowBytes; i += 3)
        stored[i] = source[i + 2], stored[i + 1] = source[i + 1], stored[i + 2] = source[i];
    }
  }
  // The handle is released by VRXDeleteWhandle at the end of each benchmark that makes one.
  return VRXNewWhandle(width, height, depth, block);
}

void WriteGIF(benchmark::State &state) {
  WHANDLE *handle = handleOf(8);
  const std::string path = scratch("ours.gif");
  // Each iteration writes the same path, overwriting the previous file.
  for (auto _ : state) VRXWriteGIF(path.c_str(), handle);
  state.SetItemsProcessed(int64_t(state.iterations()) * width * height);
  VRXDeleteWhandle(handle);
  std::remove(path.c_str());
}

void EGifPutLineBeside(benchmark::State &state) {
  std::vector<GifColorType> colours(256);
  for (int i = 0; i < 256; ++i)
    colours[size_t(i)] = {static_cast<GifByteType>(i), static_cast<GifByteType>(255 - i),
                          static_cast<GifByteType>((i * 3) & 0xFF)};
  // A mutable copy, since EGifPutLine takes a non-const row pointer.
  std::vector<GifPixelType> rows(indices().begin(), indices().end());
  const std::string path = scratch("bare.gif");
  for (auto _ : state) {
    int error = 0;
    // Opening, describing and closing inside the loop puts the whole file's cost in each
    // iteration, as the path-taking writer has.
    GifFileType *gif = EGifOpenFileName(path.c_str(), false, &error);
    ColorMapObject *map = GifMakeMapObject(256, colours.data());
    // Colour resolution 8 and background 0; the map is freed only after the file is closed.
    EGifPutScreenDesc(gif, width, height, 8, 0, map);
    EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
    for (int y = 0; y < height; ++y) EGifPutLine(gif, &rows[size_t(y) * width], width);
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * width * height);
  std::remove(path.c_str());
}

void bareJpegWrite(const std::string &path) {
  jpeg_compress_struct codec;
  jpeg_error_mgr errors;
  codec.err = jpeg_std_error(&errors);
  jpeg_create_compress(&codec);
  FILE *file = std::fopen(path.c_str(), "wb");
  jpeg_stdio_dest(&codec, file);
  codec.image_width = width;
  codec.image_height = height;
  codec.input_components = 3;
  codec.in_color_space = JCS_RGB;
  jpeg_set_defaults(&codec);
  // Quality 75 matches the value WriteJPG passes; TRUE limits the tables to baseline values.
  jpeg_set_quality(&codec, 75, TRUE);
  jpeg_start_compress(&codec, TRUE);
  for (int y = 0; y < height; ++y) {
    // libjpeg takes non-const rows, hence the cast on the shared picture.
    JSAMPROW row = const_cast<BYTE *>(&rgb()[size_t(y) * width * 3]);
    jpeg_write_scanlines(&codec, &row, 1);
  }
  jpeg_finish_compress(&codec);
  jpeg_destroy_compress(&codec);
  // jpeg_stdio_dest does not close the file, so it is closed here after the codec is destroyed.
  std::fclose(file);
}

// Ours over the bare calls, in CPU time of the same run.
void compareWithBare(benchmark::State &state, const char *counter, const std::function<void()> &ours,
                     const std::function<void()> &bare) {
  // Called after the timed loop, so the ratio's own runs of both functions add nothing to the
  // benchmark's timing.
  state.counters[counter] = testsupport::cpuSecondsRatio(ours, bare);
}

void WriteJPG(benchmark::State &state) {
  WHANDLE *handle = handleOf(24);
  const std::string path = scratch("ours.jpg");
  const auto ours = [&] { VRXWriteJPG(path.c_str(), handle, 75); };
  for (auto _ : state) ours();
  // The bare writer shares the path, and the file is removed only after both have run.
  compareWithBare(state, "x_libjpeg", ours, [&] { bareJpegWrite(path); });
  VRXDeleteWhandle(handle);
  std::remove(path.c_str());
}

void BareJpegWrite(benchmark::State &state) {
  const std::string path = scratch("bare.jpg");
  for (auto _ : state) bareJpegWrite(path);
  std::remove(path.c_str());
}

// Readers keep their 16-bit handles on a 16-bit screen instead of converting.
void useSixteenBitScreen() { winlayer::screen::configure(1024, 768, 16); }

void bareJpegRead(const std::string &path) {
  // A reader hands out a new picture each time, as ours does.
  std::unique_ptr<BYTE[]> pixels(new BYTE[size_t(width) * height * 3]);
  jpeg_decompress_struct codec;
  jpeg_error_mgr errors;
  codec.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&codec);
  FILE *file = std::fopen(path.c_str(), "rb");
  jpeg_stdio_src(&codec, file);
  // The colour space must be set after the header, which fills in defaults, and before
  // decompression starts.
  jpeg_read_header(&codec, TRUE);
  codec.out_color_space = JCS_RGB;
  jpeg_start_decompress(&codec);
  while (codec.output_scanline < codec.output_height) {
    // Rows go where output_scanline says, which fits the buffer because the file is
    // bareJpegWrite's 1024 x 768 picture.
    JSAMPROW row = &pixels[size_t(codec.output_scanline) * width * 3];
    jpeg_read_scanlines(&codec, &row, 1);
  }
  jpeg_finish_decompress(&codec);
  jpeg_destroy_decompress(&codec);
  std::fclose(file);
  // Keeps the decoded buffer from being optimised away.
  benchmark::DoNotOptimize(pixels.get());
}

void ReadJPG(benchmark::State &state) {
  useSixteenBitScreen();
  const std::string path = scratch("read.jpg");
  // Written once before timing, by the bare writer, so both readers decode the same file.
  bareJpegWrite(path);
  // Deleting inside the loop keeps memory flat across iterations and counts the release in the
  // time.
  const auto ours = [&] { VRXDeleteWhandle(VRXReadJPG(path.c_str())); };
  for (auto _ : state) ours();
  compareWithBare(state, "x_libjpeg", ours, [&] { bareJpegRead(path); });
  std::remove(path.c_str());
}

void BareJpegRead(benchmark::State &state) {
  const std::string path = scratch("bareread.jpg");
  bareJpegWrite(path);
  for (auto _ : state) bareJpegRead(path);
  std::remove(path.c_str());
}

void bareTiffWrite(const std::string &path) {
  TIFF *tif = TIFFOpen(path.c_str(), "w");
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
  // Top-left orientation matches the top-down rows of rgb().
  TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  // One row per strip, so LZW compresses each scanline on its own.
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1);
  for (int y = 0; y < height; ++y)
    TIFFWriteScanline(tif, const_cast<BYTE *>(&rgb()[size_t(y) * width * 3]), uint32_t(y), 0);
  TIFFClose(tif);
}

void WriteTIF(benchmark::State &state) {
  WHANDLE *handle = handleOf(24);
  const std::string path = scratch("ours.tif");
  const auto ours = [&] { VRXWriteTIF(path.c_str(), handle, COMPRESSION_LZW); };
  for (auto _ : state) ours();
  compareWithBare(state, "x_libtiff", ours, [&] { bareTiffWrite(path); });
  VRXDeleteWhandle(handle);
  std::remove(path.c_str());
}

void BareTiffWrite(benchmark::State &state) {
  const std::string path = scratch("bare.tif");
  for (auto _ : state) bareTiffWrite(path);
  std::remove(path.c_str());
}

void bareTiffRead(const std::string &path) {
  std::unique_ptr<BYTE[]> pixels(new BYTE[size_t(width) * height * 3]);
  TIFF *tif = TIFFOpen(path.c_str(), "r");
  // The file's own row size, 3072 bytes for bareTiffWrite's picture, so each row fits its slot in
  // the buffer.
  const tmsize_t scanline = TIFFScanlineSize(tif);
  // Rows are read in order, which LZW strips need since libtiff cannot seek within compressed
  // data.
  for (uint32_t y = 0; y < uint32_t(height); ++y) TIFFReadScanline(tif, &pixels[size_t(y) * size_t(scanline)], y, 0);
  TIFFClose(tif);
  benchmark::DoNotOptimize(pixels.get());
}

void ReadTIF(benchmark::State &state) {
  useSixteenBitScreen();
  const std::string path = scratch("read.tif");
  bareTiffWrite(path);
  const auto ours = [&] { VRXDeleteWhandle(VRXReadTIF(path.c_str())); };
  for (auto _ : state) ours();
  compareWithBare(state, "x_libtiff", ours, [&] { bareTiffRead(path); });
  std::remove(path.c_str());
}

void BareTiffRead(benchmark::State &state) {
  const std::string path = scratch("bareread.tif");
  bareTiffWrite(path);
  for (auto _ : state) bareTiffRead(path);
  std::remove(path.c_str());
}

}  // namespace

// Results are shown in milliseconds; each benchmark's timed loop runs as many iterations as the
// library chooses.
BENCHMARK(WriteGIF)->Unit(benchmark::kMillisecond);
BENCHMARK(EGifPutLineBeside)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteJPG)->Unit(benchmark::kMillisecond);
BENCHMARK(BareJpegWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadJPG)->Unit(benchmark::kMillisecond);
BENCHMARK(BareJpegRead)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteTIF)->Unit(benchmark::kMillisecond);
BENCHMARK(BareTiffWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadTIF)->Unit(benchmark::kMillisecond);
BENCHMARK(BareTiffRead)->Unit(benchmark::kMillisecond);
