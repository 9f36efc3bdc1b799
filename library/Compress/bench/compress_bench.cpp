// Speed and ratio of each method over 1 MiB inputs found on the machine (the
// packages' change logs, a program, already-compressed files), beside zlib and
// memcpy measured in the same run. Each expansion also times zlib's inflate of
// the same data right after it and reports the speed ratio as x_inflate (above
// 1: faster than inflate); each compression likewise reports x_deflate6. CPU
// time is compared, so other work on the machine moves both sides alike.
// zlib is only a yardstick: it is loaded at run time so that nothing in the
// build links it.
#include <vrx32/compress.h>

#include "../tests/corpus.h"

#include <benchmark/benchmark.h>
#include <testsupport/cpu_seconds.h>
#include <dlfcn.h>
#include <glob.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr size_t kInputSize = 1 << 20;

using Bytes = corpus::Bytes;

// zlib's one-shot calls, resolved from the shared library.
struct Zlib {
  using Compress2 = int (*)(unsigned char *, unsigned long *, const unsigned char *, unsigned long, int);
  using Uncompress = int (*)(unsigned char *, unsigned long *, const unsigned char *, unsigned long);
  using GzOpen = void *(*)(const char *, const char *);
  using GzRead = int (*)(void *, void *, unsigned);
  using GzClose = int (*)(void *);
  Compress2 compress2 = nullptr;
  Uncompress uncompress = nullptr;
  GzOpen gzopen = nullptr;
  GzRead gzread = nullptr;
  GzClose gzclose = nullptr;

  Zlib() {
    void *library = dlopen("libz.so.1", RTLD_NOW);
    if (library == nullptr) return;
    compress2 = reinterpret_cast<Compress2>(dlsym(library, "compress2"));
    uncompress = reinterpret_cast<Uncompress>(dlsym(library, "uncompress"));
    gzopen = reinterpret_cast<GzOpen>(dlsym(library, "gzopen"));
    gzread = reinterpret_cast<GzRead>(dlsym(library, "gzread"));
    gzclose = reinterpret_cast<GzClose>(dlsym(library, "gzclose"));
  }
};

const Zlib &zlib() {
  static const Zlib loaded;
  return loaded;
}

std::vector<std::string> filesMatching(const char *pattern) {
  std::vector<std::string> paths;
  glob_t found{};
  if (glob(pattern, 0, nullptr, &found) == 0)
    for (size_t i = 0; i < found.gl_pathc; ++i) paths.emplace_back(found.gl_pathv[i]);
  globfree(&found);
  return paths;
}

// The first MiB of an installed program, or a stand-in when none is that large.
Bytes programBytes() {
  for (const char *path : {"/usr/bin/gdb", "/usr/bin/ctest", "/usr/bin/cmake", "/usr/bin/node"}) {
    std::ifstream file(path, std::ios::binary);
    Bytes bytes(kInputSize);
    if (file.read(reinterpret_cast<char *>(bytes.data()), kInputSize)) return bytes;
  }
  return corpus::binaryLike(kInputSize);
}

// Text people wrote: the packages' change logs, unpacked, up to a MiB.
Bytes realText() {
  Bytes text;
  if (zlib().gzopen != nullptr) {
    for (const std::string &path : filesMatching("/usr/share/doc/*/changelog.Debian.gz")) {
      void *file = zlib().gzopen(path.c_str(), "rb");
      if (file == nullptr) continue;
      unsigned char chunk[65536];
      for (int got; text.size() < kInputSize && (got = zlib().gzread(file, chunk, sizeof chunk)) > 0;)
        text.insert(text.end(), chunk, chunk + got);
      zlib().gzclose(file);
      if (text.size() >= kInputSize) break;
    }
  }
  if (text.size() < kInputSize) return corpus::englishLike(kInputSize);
  text.resize(kInputSize);
  return text;
}

// Data that was compressed already: the packed change logs themselves.
Bytes packedFiles() {
  Bytes bytes;
  for (const std::string &path : filesMatching("/usr/share/doc/*/*.gz")) {
    std::ifstream file(path, std::ios::binary);
    bytes.insert(bytes.end(), std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (bytes.size() >= kInputSize) break;
  }
  if (bytes.size() < kInputSize) return corpus::randomBytes(kInputSize);
  bytes.resize(kInputSize);
  return bytes;
}

struct Input {
  const char *name;
  Bytes bytes;
};

const std::vector<Input> &inputs() {
  static const std::vector<Input> table = {
      {"text", realText()},
      {"binary", programBytes()},
      {"packed", packedFiles()},
      {"words", corpus::englishLike(kInputSize)},
      {"run", corpus::run(kInputSize, 'a')},
  };
  return table;
}

struct Method {
  const char *name;
  int (*compress)(const BYTE *, BYTE *, int);
  int (*expand)(const BYTE *, BYTE *, int);
};

const Method kMethods[] = {
    {"lzss", VRXCompress_lzss, [](const BYTE *s, BYTE *d, int) { return VRXExpand_lzss(s, d); }},
    {"lzari", VRXCompress_lzari, VRXExpand_lzari},
    {"lzw15v", VRXCompress_lzw15v, [](const BYTE *s, BYTE *d, int) { return VRXExpand_lzw15v(s, d); }},
    {"ahuff", VRXCompress_ahuff, [](const BYTE *s, BYTE *d, int) { return VRXExpand_ahuff(s, d); }},
    {"arith1e", VRXCompress_arith1e, [](const BYTE *s, BYTE *d, int) { return VRXExpand_arith1e(s, d); }},
};

void setRatio(benchmark::State &state, size_t packed, size_t original) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * original));
  state.counters["ratio"] = static_cast<double>(packed) / static_cast<double>(original);
}

void compressWith(benchmark::State &state, const Method &method, const Input &input) {
  Bytes out(input.bytes.size() * 2 + 64);
  int packed = 0;
  const auto call = [&] {
    packed = method.compress(input.bytes.data(), out.data(), static_cast<int>(input.bytes.size()));
    benchmark::DoNotOptimize(out.data());
  };
  for (auto _ : state) call();
  setRatio(state, static_cast<size_t>(packed), input.bytes.size());
  if (zlib().compress2 == nullptr) return;
  Bytes zlibOut(out.size());
  const double deflate = testsupport::cpuSecondsPerCall([&] {
    unsigned long size = zlibOut.size();
    zlib().compress2(zlibOut.data(), &size, input.bytes.data(), input.bytes.size(), 6);
  });
  state.counters["x_deflate6"] = deflate / testsupport::cpuSecondsPerCall(call);
}

void expandWith(benchmark::State &state, const Method &method, const Input &input) {
  Bytes packed(input.bytes.size() * 2 + 64);
  packed.resize(
      static_cast<size_t>(method.compress(input.bytes.data(), packed.data(), static_cast<int>(input.bytes.size()))));
  Bytes out(input.bytes.size());
  const auto call = [&] {
    benchmark::DoNotOptimize(method.expand(packed.data(), out.data(), static_cast<int>(out.size())));
    benchmark::ClobberMemory();
  };
  for (auto _ : state) call();
  if (out != input.bytes) state.SkipWithError("expansion differs from the input");
  setRatio(state, packed.size(), input.bytes.size());
  if (zlib().compress2 == nullptr) return;
  Bytes deflated(input.bytes.size() * 2 + 64);
  unsigned long deflatedSize = deflated.size();
  zlib().compress2(deflated.data(), &deflatedSize, input.bytes.data(), input.bytes.size(), 6);
  const double inflate = testsupport::cpuSecondsPerCall([&] {
    unsigned long size = out.size();
    zlib().uncompress(out.data(), &size, deflated.data(), deflatedSize);
    benchmark::ClobberMemory();
  });
  state.counters["x_inflate"] = inflate / testsupport::cpuSecondsPerCall(call);
}

// What a call costs beyond its bytes: a call on one byte, which does little
// but set up its tables, models and windows and close its stream, timed
// against a call on 64 KiB of the text in the same run; setup_share is the
// first over the second. (Comparing per-byte costs of a short and a long
// stretch of text instead mixes in how differently the two compress.)
void setupShare(benchmark::State &state, const Method &method, bool expanding) {
  constexpr size_t kSmall = 64 * 1024;
  const Bytes &text = inputs().front().bytes;
  const Bytes small(text.begin(), text.begin() + kSmall);
  const Bytes tiny(text.begin(), text.begin() + 1);
  const auto packedFrom = [&](const Bytes &bytes) {
    Bytes packed(bytes.size() * 2 + 64);
    packed.resize(static_cast<size_t>(method.compress(bytes.data(), packed.data(), static_cast<int>(bytes.size()))));
    return packed;
  };
  const Bytes smallPacked = packedFrom(small);
  const Bytes tinyPacked = packedFrom(tiny);
  Bytes out(kSmall * 2 + 64);
  const auto callOn = [&](const Bytes &bytes, const Bytes &packed) {
    return [&, expanding] {
      if (expanding)
        method.expand(packed.data(), out.data(), static_cast<int>(bytes.size()));
      else
        method.compress(bytes.data(), out.data(), static_cast<int>(bytes.size()));
      benchmark::ClobberMemory();
    };
  };
  const auto smallCall = callOn(small, smallPacked);
  for (auto _ : state) smallCall();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSmall));
  state.counters["setup_share"] = testsupport::cpuSecondsRatio(callOn(tiny, tinyPacked), smallCall);
}

void zlibCompress(benchmark::State &state, int level, const Input &input) {
  if (zlib().compress2 == nullptr) return state.SkipWithError("libz.so.1 not found");
  Bytes out(input.bytes.size() * 2 + 64);
  unsigned long packed = 0;
  for (auto _ : state) {
    packed = out.size();
    zlib().compress2(out.data(), &packed, input.bytes.data(), input.bytes.size(), level);
    benchmark::DoNotOptimize(out.data());
  }
  setRatio(state, packed, input.bytes.size());
}

void zlibExpand(benchmark::State &state, const Input &input) {
  if (zlib().compress2 == nullptr) return state.SkipWithError("libz.so.1 not found");
  Bytes packed(input.bytes.size() * 2 + 64);
  unsigned long packedSize = packed.size();
  zlib().compress2(packed.data(), &packedSize, input.bytes.data(), input.bytes.size(), 6);
  Bytes out(input.bytes.size());
  for (auto _ : state) {
    unsigned long outSize = out.size();
    zlib().uncompress(out.data(), &outSize, packed.data(), packedSize);
    benchmark::ClobberMemory();
  }
  setRatio(state, packedSize, input.bytes.size());
}

void copyWithMemcpy(benchmark::State &state, const Input &input) {
  Bytes out(input.bytes.size());
  for (auto _ : state) {
    std::memcpy(out.data(), input.bytes.data(), input.bytes.size());
    benchmark::ClobberMemory();
  }
  setRatio(state, input.bytes.size(), input.bytes.size());
}

const bool registered = [] {
  for (const Method &method : kMethods)
    for (const bool expanding : {false, true})
      benchmark::RegisterBenchmark(
          (std::string("setup/") + method.name + (expanding ? "/expand" : "/compress") + "/64KiB").c_str(), setupShare,
          method, expanding)
          ->Unit(benchmark::kMicrosecond);
  for (const Input &input : inputs()) {
    const std::string suffix = std::string("/") + input.name;
    for (const Method &method : kMethods) {
      benchmark::RegisterBenchmark(("compress/" + std::string(method.name) + suffix).c_str(), compressWith, method,
                                   input)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("expand/" + std::string(method.name) + suffix).c_str(), expandWith, method, input)
          ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark(("compress/zlib1" + suffix).c_str(), zlibCompress, 1, input)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("compress/zlib6" + suffix).c_str(), zlibCompress, 6, input)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("expand/zlib" + suffix).c_str(), zlibExpand, input)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("copy/memcpy" + suffix).c_str(), copyWithMemcpy, input)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
