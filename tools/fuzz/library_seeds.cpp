// Seeds that only the library itself can make: compressed streams for the
// expanders, and archives and key files for the crypto-box targets. Built and
// run by make_seeds.py against a build folder's library:
//   library_seeds TOP_OF_TREE WORK_FOLDER
#include <vrx32.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string top;

void write(const std::string &folder, const std::string &name, const std::string &bytes) {
  std::ofstream(top + "/" + folder + "/" + name, std::ios::binary) << bytes;
}

std::string readAll(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Text with repeats and a little noise, `length` bytes.
std::string sample(size_t length, unsigned seed) {
  std::string text;
  while (text.size() < length) {
    text += "Your registration has been sent correctly\r\n";
    seed = seed * 1103515245 + 12345;
    text += static_cast<char>(seed >> 16);
  }
  text.resize(length);
  return text;
}

struct Compressor {
  const char *target;
  int (*compress)(const BYTE *, BYTE *, int);
};

const Compressor kCompressors[] = {
    {"expand_lzss", VRXCompress_lzss},   {"expand_lzari", VRXCompress_lzari},     {"expand_lzw15v", VRXCompress_lzw15v},
    {"expand_ahuff", VRXCompress_ahuff}, {"expand_arith1e", VRXCompress_arith1e},
};

// The expander targets take one byte of room (in 16-byte units; LZARI's
// exact length) and then the stream.
void compressedStreams() {
  for (const Compressor &c : kCompressors) {
    for (size_t length : {160u, 1600u, 4000u}) {
      const std::string text = sample(length, static_cast<unsigned>(length));
      std::vector<BYTE> stream(length * 2 + 1024);
      const int stored =
          c.compress(reinterpret_cast<const BYTE *>(text.data()), stream.data(), static_cast<int>(length));
      std::string seed(1, static_cast<char>(length / 16));
      seed.append(reinterpret_cast<const char *>(stream.data()), static_cast<size_t>(stored));
      write(std::string("library/Compress/fuzz/seeds/") + c.target, "text" + std::to_string(length), seed);
    }
  }
}

// Archives of a small file under a few choices of stages.
void archives(const std::string &work) {
  const std::string source = work + "/source.txt";
  std::ofstream(source, std::ios::binary) << sample(1500, 7);
  char keyName[32] = "seed";
  if (chdir(work.c_str()) != 0) std::exit(1);
  VRXSaveKey(keyName, VRXVORLIX0);
  write("library/crypt/fuzz/seeds/load_files", "builtin.key", readAll(work + "/seed.KEY"));
  CryptoboxKey *loaded = VRXLoadKey((work + "/seed.KEY").c_str());
  if (loaded == nullptr) std::exit(1);
  GlobalFree(loaded);
  const struct {
    const char *name;
    bool ahuff, lzss, protection;
  } choices[] = {{"every_stage", true, true, true}, {"builtin", false, true, true}, {"stored", false, false, false}};
  for (const auto &choice : choices) {
    CryptoboxKey key = VRXVORLIX0;
    key.ahuff = choice.ahuff;
    key.lzw15v = choice.lzss;
    key.lzss = choice.lzss;
    key.protection = choice.protection;
    const std::string archive = work + "/" + choice.name + ".cry";
    CryHeader header;
    std::memset(&header, 0, sizeof header);
    if (VRXCryptoboxing(&header, &key, source.c_str(), archive.c_str(), nullptr) == nullptr) std::exit(1);
    write("library/crypt/fuzz/seeds/load_files", std::string(choice.name) + ".cry", readAll(archive));
    // The extraction target: stage flags, original size, largest output, stored data.
    const BYTE flags = (key.ahuff ? 1 : 0) | (key.lzw15v ? 2 : 0) | (key.lzss ? 4 : 0) | (key.protection ? 8 : 0) |
                       (key.checksum ? 16 : 0) | (key.bufcrypt ? 32 : 0) | (key.des ? 64 : 0) |
                       (key.uuencode ? 128 : 0);
    std::string seed(1, static_cast<char>(flags));
    for (LONG value : {header.originalSize, header.largestOutput}) {
      seed += static_cast<char>(value & 0xFF);
      seed += static_cast<char>((value >> 8) & 0xFF);
    }
    seed.append(reinterpret_cast<const char *>(header.data), static_cast<size_t>(header.storedLength));
    write("library/crypt/fuzz/seeds/extract", std::string(choice.name) + ".seed", seed);
    GlobalFree(header.data);
  }
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: library_seeds TOP_OF_TREE WORK_FOLDER\n");
    return 2;
  }
  top = argv[1];
  compressedStreams();
  archives(argv[2]);
  return 0;
}
