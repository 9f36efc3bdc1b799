// Throughput of the library hash, MD5 and uuencoding over 1 MiB, beside two
// reference points: a widely used optimized MD5 (loaded from the system's
// crypto library at run time, never linked into ours) and plain memcpy.
#include <vrx32.h>

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// Each iteration processes 1 MiB (1,048,576 bytes).
constexpr size_t kBufferBytes = 1 << 20;

const std::vector<unsigned char> &sample() {
  // Filled once with a fixed seed, so every benchmark and every run work on the same bytes.
  static const std::vector<unsigned char> bytes = [] {
    std::vector<unsigned char> filled(kBufferBytes);
    std::mt19937 engine(1);
    for (auto &b : filled) b = static_cast<unsigned char>(engine());
    return filled;
  }();
  return bytes;
}

void setThroughput(benchmark::State &state) {
  // Throughput is iterations times 1 MiB; for Uudecode this counts decoded bytes, not the longer
  // encoded text.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBufferBytes));
}

void LibraryHash(benchmark::State &state) {
  const auto &data = sample();
  for (auto _ : state) benchmark::DoNotOptimize(VRXMakeHash(1, data.data(), kBufferBytes));
  setThroughput(state);
}

using Md5Function = unsigned char *(*)(const unsigned char *, size_t, unsigned char *);

// Shared by the library and reference MD5 so both run through the same loop.
void timeMd5(benchmark::State &state, Md5Function md5) {
  const auto &data = sample();
  unsigned char digest[16];
  for (auto _ : state) {
    md5(data.data(), kBufferBytes, digest);
    benchmark::DoNotOptimize(digest);
  }
  setThroughput(state);
}

void LibraryMd5(benchmark::State &state) {
  // A captureless lambda converts to Md5Function, adapting the int length and returning the digest
  // pointer.
  timeMd5(state, [](const unsigned char *data, size_t length, unsigned char *digest) {
    VRXMD5_crypt(data, static_cast<int>(length), digest);
    return digest;
  });
}

Md5Function findReferenceMd5() {
  // The versioned name is tried first; RTLD_LOCAL keeps the loaded library's symbols out of later
  // symbol lookups in the process.
  for (const char *name : {"libcrypto.so.3", "libcrypto.so"}) {
    if (void *library = dlopen(name, RTLD_NOW | RTLD_LOCAL)) {
      if (void *symbol = dlsym(library, "MD5")) return reinterpret_cast<Md5Function>(symbol);
    }
  }
  return nullptr;
}

void ReferenceMd5Optimized(benchmark::State &state) {
  // The lookup runs once per process, however often the benchmark is rerun.
  static const Md5Function reference = findReferenceMd5();
  if (reference == nullptr) {
    state.SkipWithError("the system crypto library is not installed");
    return;
  }
  timeMd5(state, reference);
}

void Uuencode(benchmark::State &state) {
  const auto &data = sample();
  for (auto _ : state) {
    // Allocation and copy are untimed; the encoder frees the block it is given, so each iteration
    // needs a fresh one.
    state.PauseTiming();
    char *buffer = static_cast<char *>(GlobalAlloc(GMEM_FIXED, kBufferBytes));
    std::memcpy(buffer, data.data(), kBufferBytes);
    state.ResumeTiming();
    benchmark::DoNotOptimize(VRXUuencode(&buffer, kBufferBytes));
    // buffer now points to the encoded block that replaced the input.
    GlobalFree(buffer);
  }
  setThroughput(state);
}

void Uudecode(benchmark::State &state) {
  char *encoded = static_cast<char *>(GlobalAlloc(GMEM_FIXED, kBufferBytes));
  std::memcpy(encoded, sample().data(), kBufferBytes);
  // Encoded once outside the loop; encodedLength excludes the spare bytes.
  const int encodedLength = VRXUuencode(&encoded, kBufferBytes);
  for (auto _ : state) {
    state.PauseTiming();
    char *buffer = static_cast<char *>(GlobalAlloc(GMEM_FIXED, encodedLength));
    std::memcpy(buffer, encoded, encodedLength);
    state.ResumeTiming();
    // The decoder consumes each copy, so the original encoded text stays intact for the next
    // iteration.
    benchmark::DoNotOptimize(VRXUudecode(&buffer, encodedLength));
    GlobalFree(buffer);
  }
  GlobalFree(encoded);
  setThroughput(state);
}

void MemcpyCeiling(benchmark::State &state) {
  const auto &data = sample();
  std::vector<unsigned char> target(kBufferBytes);
  for (auto _ : state) {
    std::memcpy(target.data(), data.data(), kBufferBytes);
    // Makes the copied memory count as used so the copy is not dropped.
    benchmark::ClobberMemory();
  }
  setThroughput(state);
}

}  // namespace

BENCHMARK(LibraryHash);
BENCHMARK(LibraryMd5);
BENCHMARK(ReferenceMd5Optimized);
BENCHMARK(Uuencode);
BENCHMARK(Uudecode);
BENCHMARK(MemcpyCeiling);
