// Speed and ratio of each method over 1 MiB inputs, beside zlib and memcpy
// measured in the same run. zlib is only a yardstick: it is loaded at run time
// so that nothing in the build links it.
#include <vrx32/compress.h>

#include "../tests/corpus.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr size_t kInputSize = 1 << 20;

using Bytes = corpus::Bytes;

// The first MiB of an installed program, or a stand-in when none is that large.
Bytes programBytes() {
    for (const char *path : {"/usr/bin/gdb", "/usr/bin/ctest", "/usr/bin/cmake", "/usr/bin/node"}) {
        std::ifstream file(path, std::ios::binary);
        Bytes bytes(kInputSize);
        if (file.read(reinterpret_cast<char *>(bytes.data()), kInputSize)) return bytes;
    }
    return corpus::binaryLike(kInputSize);
}

struct Input {
    const char *name;
    Bytes bytes;
};

const std::vector<Input> &inputs() {
    static const std::vector<Input> table = {
        {"text", corpus::englishLike(kInputSize)},
        {"binary", programBytes()},
        {"random", corpus::randomBytes(kInputSize)},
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
    for (auto _ : state) {
        packed = method.compress(input.bytes.data(), out.data(), static_cast<int>(input.bytes.size()));
        benchmark::DoNotOptimize(out.data());
    }
    setRatio(state, static_cast<size_t>(packed), input.bytes.size());
}

void expandWith(benchmark::State &state, const Method &method, const Input &input) {
    Bytes packed(input.bytes.size() * 2 + 64);
    packed.resize(static_cast<size_t>(
        method.compress(input.bytes.data(), packed.data(), static_cast<int>(input.bytes.size()))));
    Bytes out(input.bytes.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(method.expand(packed.data(), out.data(), static_cast<int>(out.size())));
        benchmark::ClobberMemory();
    }
    if (out != input.bytes) state.SkipWithError("expansion differs from the input");
    setRatio(state, packed.size(), input.bytes.size());
}

// zlib's one-shot calls, resolved from the shared library.
struct Zlib {
    using Compress2 = int (*)(unsigned char *, unsigned long *, const unsigned char *, unsigned long, int);
    using Uncompress = int (*)(unsigned char *, unsigned long *, const unsigned char *, unsigned long);
    Compress2 compress2 = nullptr;
    Uncompress uncompress = nullptr;

    Zlib() {
        void *library = dlopen("libz.so.1", RTLD_NOW);
        if (library == nullptr) return;
        compress2 = reinterpret_cast<Compress2>(dlsym(library, "compress2"));
        uncompress = reinterpret_cast<Uncompress>(dlsym(library, "uncompress"));
    }
};

const Zlib &zlib() {
    static const Zlib loaded;
    return loaded;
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
    for (const Input &input : inputs()) {
        const std::string suffix = std::string("/") + input.name;
        for (const Method &method : kMethods) {
            benchmark::RegisterBenchmark(("compress/" + std::string(method.name) + suffix).c_str(), compressWith,
                                         method, input)->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("expand/" + std::string(method.name) + suffix).c_str(), expandWith,
                                         method, input)->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark(("compress/zlib1" + suffix).c_str(), zlibCompress, 1, input)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("compress/zlib6" + suffix).c_str(), zlibCompress, 6, input)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("expand/zlib" + suffix).c_str(), zlibExpand, input)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("copy/memcpy" + suffix).c_str(), copyWithMemcpy, input)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
