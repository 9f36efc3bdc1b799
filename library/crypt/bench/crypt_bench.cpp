// Ciphers over 1 MiB, with reference points measured in the same run: memcpy,
// and DES in ECB form and MD5 from the system's OpenSSL (loaded at run time,
// skipped when missing), plus a crypto box of a 1 MiB file with every stage.
#include <vrx32.h>

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One mebibyte is a whole number of 8-byte DES blocks and 32-byte MDC blocks, so every block loop
// below covers the buffer exactly, with no tail left over.
constexpr size_t kBufferBytes = 1 << 20;
const char kKeyText[] = "a benchmark key text of ordinary length";
const BYTE kDesKey[8] = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};

std::vector<BYTE> sampleBytes() {
  std::vector<BYTE> bytes(kBufferBytes);
  // The multiply-and-shift scatters the byte values while staying the same on every run, so no
  // benchmark works on a run of equal bytes.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>((i * 2654435761u) >> 13);
  return bytes;
}

void countBytes(benchmark::State &state) {
  // Each iteration handles the whole buffer once, so throughput is iterations times 1 MiB. It is
  // called after the loop, when the iteration count is final.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBufferBytes));
}

void *openSsl() {
  // The lambda runs only on the first call, trying the versioned name first. Later calls from any
  // benchmark reuse the handle, or null if neither name loaded.
  static void *library = [] {
    for (const char *name : {"libcrypto.so.3", "libcrypto.so"}) {
      if (void *handle = dlopen(name, RTLD_NOW | RTLD_LOCAL)) return handle;
    }
    return static_cast<void *>(nullptr);
  }();
  return library;
}

void Memcpy(benchmark::State &state) {
  const std::vector<BYTE> source = sampleBytes();
  std::vector<BYTE> target(kBufferBytes);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), kBufferBytes);
    benchmark::DoNotOptimize(target.data());
  }
  countBytes(state);
}

void DesEcb(benchmark::State &state) {
  std::vector<BYTE> buffer = sampleBytes();
  DWORD schedule[VRX_DES_SCHEDULE_WORDS];
  // The schedule is built outside the timed loop, so only block encryption is measured. Each pass
  // enciphers the previous pass's output in place.
  VRXdes_key(kDesKey, schedule);
  for (auto _ : state) {
    for (size_t at = 0; at < kBufferBytes; at += 8) VRXdes_encrypt(&buffer[at], &buffer[at], schedule, 1);
    benchmark::DoNotOptimize(buffer.data());
  }
  countBytes(state);
}

void OpenSslDesEcb(benchmark::State &state) {
  using SetKey = void (*)(const void *, void *);
  using EcbEncrypt = void (*)(const void *, void *, const void *, int);
  // The functions are looked up by name with pointer types standing in for OpenSSL's own. A
  // missing library or symbol skips the benchmark instead of failing it.
  auto setKey = reinterpret_cast<SetKey>(openSsl() ? dlsym(openSsl(), "DES_set_key_unchecked") : nullptr);
  auto ecb = reinterpret_cast<EcbEncrypt>(openSsl() ? dlsym(openSsl(), "DES_ecb_encrypt") : nullptr);
  if (setKey == nullptr || ecb == nullptr) {
    state.SkipWithError("OpenSSL DES not available");
    return;
  }
  // 128 bytes is the size of OpenSSL's DES key schedule.
  alignas(16) unsigned char schedule[128];
  setKey(kDesKey, schedule);
  std::vector<BYTE> buffer = sampleBytes();
  for (auto _ : state) {
    for (size_t at = 0; at < kBufferBytes; at += 8) ecb(&buffer[at], &buffer[at], schedule, 1);
    benchmark::DoNotOptimize(buffer.data());
  }
  countBytes(state);
}

void EncryptDesBuffer(benchmark::State &state) {
  std::vector<BYTE> buffer = sampleBytes();
  for (auto _ : state) {
    // Unlike the ECB loop, each call also hashes the key text and rebuilds the chain, since the
    // buffer cipher starts its chain anew every time. Working in place is fine because the length
    // never changes.
    VRXEncrypt_des(buffer.data(), kKeyText, static_cast<int>(kBufferBytes));
    benchmark::DoNotOptimize(buffer.data());
  }
  countBytes(state);
}

void Mdc(benchmark::State &state) {
  std::vector<BYTE> buffer = sampleBytes();
  BYTE key[96];
  // Any 96 bytes will do: the first 48 key rounds one and three, the next 48 the middle round.
  for (int i = 0; i < 96; ++i) key[i] = static_cast<BYTE>(i * 7);
  for (auto _ : state) {
    for (size_t at = 0; at < kBufferBytes; at += 32) VRXmdc_encrypt(&buffer[at], &buffer[at], key);
    benchmark::DoNotOptimize(buffer.data());
  }
  countBytes(state);
}

void OpenSslMd5(benchmark::State &state) {
  using Md5 = unsigned char *(*)(const unsigned char *, size_t, unsigned char *);
  auto md5 = reinterpret_cast<Md5>(openSsl() ? dlsym(openSsl(), "MD5") : nullptr);
  if (md5 == nullptr) {
    state.SkipWithError("OpenSSL MD5 not available");
    return;
  }
  const std::vector<BYTE> buffer = sampleBytes();
  unsigned char digest[16];
  for (auto _ : state) {
    md5(buffer.data(), kBufferBytes, digest);
    benchmark::DoNotOptimize(digest);
  }
  countBytes(state);
}

void KeyStream(benchmark::State &state) {
  std::vector<BYTE> buffer = sampleBytes();
  for (auto _ : state) {
    VRXBufcrypt(kKeyText, buffer.data(), static_cast<int>(kBufferBytes));
    benchmark::DoNotOptimize(buffer.data());
  }
  countBytes(state);
}

// Half text with repeats, half scattered bytes, as a file.
void CryptoboxAllStages(benchmark::State &state) {
  char folder[] = "/tmp/crypt_bench_XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string source = std::string(folder) + "/source.bin", archive = std::string(folder) + "/source.cry";
  std::vector<BYTE> bytes = sampleBytes();
  // The first half becomes a 20-byte phrase repeated and the second keeps the scattered bytes, so
  // the compression stages meet both kinds of input.
  for (size_t at = 0; at < kBufferBytes / 2; ++at) bytes[at] = static_cast<BYTE>("the quick brown fox "[at % 20]);
  VRXBsave(source.c_str(), bytes.data(), static_cast<int>(bytes.size()));
  // The built-in record enables every stage except adaptive Huffman, and setting ahuff adds that
  // one.
  CryptoboxKey key = VRXVORLIX0;
  key.ahuff = 1;
  for (auto _ : state) {
    CryHeader header;
    // The header is zeroed before each boxing, and its data block is freed afterwards, so
    // iterations do not pile up memory.
    std::memset(&header, 0, sizeof header);
    if (VRXCryptoboxing(&header, &key, source.c_str(), archive.c_str(), nullptr) == nullptr) {
      state.SkipWithError("boxing failed");
      break;
    }
    GlobalFree(header.data);
  }
  countBytes(state);
  // The cleanup runs after a boxing failure too, because the break only leaves the loop.
  std::remove(source.c_str());
  std::remove(archive.c_str());
  rmdir(folder);
}

BENCHMARK(Memcpy);
BENCHMARK(DesEcb);
BENCHMARK(OpenSslDesEcb);
BENCHMARK(EncryptDesBuffer);
BENCHMARK(Mdc);
BENCHMARK(OpenSslMd5);
BENCHMARK(KeyStream);
// Milliseconds fit best here, since each iteration includes file writing as well as every stage.
BENCHMARK(CryptoboxAllStages)->Unit(benchmark::kMillisecond);

}  // namespace
