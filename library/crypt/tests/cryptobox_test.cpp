/*
 * Exercises boxing and extraction end to end through real files in a temporary folder, with
 * message boxes answered by a recording handler so each test can check which messages appeared.
 * The fixture loads a key file before every test, since extraction refuses to run otherwise, and
 * box and extract wrap the two calls so a test only picks stage flags and compares bytes. An
 * archive is a 280-byte header followed by the stored bytes. Several tests read or patch header
 * fields at fixed offsets, either to check the layout or to forge damaged files. Key files,
 * archive saving and the no-key case get tests of their own.
 */
#include <testsupport/file_size_limit.h>
#include <testsupport/files.h>
#include <vrx32.h>
#include <winlayer/agent.h>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// Both bad-key texts are compared exactly. They differ only in the characters after "with this
// key", and WrongKeyText shows which expander gives which.
const char *const kBadKey = "BAD KEY !\r\nThis file was not Cryptoboxed\r\nwith this key... Try another One...";
const char *const kBadKeyLzw = "BAD KEY !\r\nThis file was not Cryptoboxed\r\nwith this key->.. Try another One...";
// The tests only pass this value as the owner and compare it with the owner recorded on a message
// box.
HWND const kOwner = reinterpret_cast<HWND>(0x1234);

// Text with repeats, so the compressors have something to find, and every
// byte value, so the ciphers and uuencoding see them all.
std::string sampleSource() {
  // The 300 lines cycle through 37 numbers, which gives the compressors repeats. Because 131 is
  // odd, i*131 mod 256 takes every byte value within each 256 steps: i=0 gives 0 and i=1 gives
  // 131. The i/256 term only shifts the start of each later group, so i=256 gives 1.
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes += "line " + std::to_string(i % 37) + " of the sample text\n";
  for (int i = 0; i < 2048; ++i) bytes += static_cast<char>((i * 131 + i / 256) & 0xFF);
  return bytes;
}

// Reads the bytes from at+3 down to at, so the byte at at is the lowest: 0A 00 00 00 reads as 10.
// The cast back to LONG lets a stored -5 compare as negative.
LONG littleEndianLong(const std::string &bytes, size_t at) {
  DWORD value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<BYTE>(bytes[at + i]);
  return static_cast<LONG>(value);
}

// The inverse of littleEndianLong: the low byte goes first, so -5 is written as FB FF FF FF and
// 0x7FFFFFFF as FF FF FF 7F.
void storeLong(std::string &bytes, size_t at, LONG value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(static_cast<DWORD>(value) >> (8 * i));
}

CryptoboxKey keyWith(const char *keytext) {
  CryptoboxKey key;
  // Zeroing first leaves every stage flag off, so a test turns on only the stages it names. strcpy
  // needs the text to fit keytext with its terminator.
  std::memset(&key, 0, sizeof key);
  std::strcpy(key.keytext, keytext);
  return key;
}

class CryptoboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    winlayer::agent::reset();
    // Each box is answered IDOK without a window, and its text, caption, owner and type are kept
    // for the assertions.
    winlayer::agent::setMessageBoxHandler([this](const winlayer::agent::MessageBoxRequest &request) {
      messages.push_back(request);
      return IDOK;
    });
    // Extraction is refused until some key file has been loaded.
    saveKeyInDir("any", keyWith("any"));
    // If the key does not load, this ASSERT stops the test before its body runs.
    CryptoboxKey *loaded = VRXLoadKey(dir.file("any.KEY").c_str());
    ASSERT_NE(loaded, nullptr);
    GlobalFree(loaded);
  }
  void TearDown() override {
    // An empty handler is set so the lambda that captures this fixture is not called after the
    // fixture is gone.
    winlayer::agent::setMessageBoxHandler({});
    winlayer::agent::reset();
  }

  // Saves `key` as `name` in the temporary folder; the saved path gets ".KEY".
  void saveKeyInDir(const char *name, const CryptoboxKey &key) {
    // The path is copied into a writable buffer with room to spare, because VRXSaveKey can append
    // the extension in place, as PathKeepsItsFoldersAndGetsTheExtensionOnce checks.
    char path[4096];
    std::snprintf(path, sizeof path, "%s", dir.file(name).c_str());
    VRXSaveKey(path, key);
  }

  // Boxes `source` into `archive`; the header's data is released.
  CryHeader box(const CryptoboxKey &keyIn, const std::string &source, const std::string &archive) {
    CryHeader header;
    std::memset(&header, 0, sizeof header);
    // The copy is needed because the call writes into the key, and the magic check just below
    // relies on that write.
    CryptoboxKey key = keyIn;
    EXPECT_EQ(VRXCryptoboxing(&header, &key, source.c_str(), archive.c_str(), kOwner), &header);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(key.magic), 4), "FUCQ");
    // Only the header fields are returned. The stored bytes are freed here and the pointer
    // cleared, so no caller frees them a second time.
    GlobalFree(header.data);
    header.data = nullptr;
    return header;
  }

  // The sample boxed with `key` into sample.cry and read back whole (null
  // when it cannot be); the caller frees its data and the header.
  CryHeader *loadedSample(const CryptoboxKey &key) {
    writeFile(dir.file("sample.bin"), sampleSource());
    box(key, dir.file("sample.bin"), dir.file("sample.cry"));
    // Null when loading fails. On success the header and its data are separate blocks, and each
    // needs its own GlobalFree.
    return VRXLoadCRY(dir.file("sample.cry").c_str(), kOwner);
  }

  // Extracts and returns the restored bytes, or "<null>".
  std::string extract(const CryptoboxKey &key, const std::string &archive, const char *output = nullptr) {
    CryHeader header;
    std::memset(&header, 0, sizeof header);
    BYTE *data = VRXExtractCRY(&header, &key, archive.c_str(), output, kOwner);
    if (data == nullptr) return "<null>";
    // The returned buffer is the one the header points to, so freeing data once releases the
    // result.
    EXPECT_EQ(header.data, data);
    // The length comes from the header, so the string holds exactly originalSize bytes even if the
    // buffer is larger.
    std::string restored(reinterpret_cast<char *>(data), static_cast<size_t>(header.originalSize));
    GlobalFree(data);
    return restored;
  }

  // Empty when no box appeared, which keeps failure output short.
  std::string lastMessage() const { return messages.empty() ? "" : messages.back().text; }

  TempDir dir;
  // The handler fills this in call order. Tests that check one call clear it first.
  std::vector<winlayer::agent::MessageBoxRequest> messages;
};

TEST_F(CryptoboxTest, AllStagesOffStoresTheSourceAsItIs) {
  const std::string source = dir.file("plain.txt"), archive = dir.file("plain.cry");
  writeFile(source, "hello, box");
  CryHeader header = box(keyWith("k"), source, archive);
  // With no stage on, the stored bytes equal the source, and largestOutput stays 0 because no
  // compressor ran.
  EXPECT_EQ(header.originalSize, 10);
  EXPECT_EQ(header.storedLength, 10);
  EXPECT_EQ(header.largestOutput, 0);

  const std::string file = readFile(archive);
  // 280 header bytes plus the 10 stored ones.
  ASSERT_EQ(file.size(), 290u);
  EXPECT_EQ(file.substr(0, 4), "FUCQ");
  EXPECT_EQ(littleEndianLong(file, 4), 10);
  EXPECT_EQ(littleEndianLong(file, 8), 10);
  // The header keeps the source path as a string starting at offset 12.
  EXPECT_EQ(std::string(file.c_str() + 12), source);
  EXPECT_EQ(littleEndianLong(file, 140), 0);  // the data reference means nothing on disk
  // Offset 148 holds largestOutput, which is 0 here as in the header above.
  EXPECT_EQ(littleEndianLong(file, 148), 0);
  // The stored bytes start right after the header, at offset 280.
  EXPECT_EQ(file.substr(280), "hello, box");

  const std::string output = dir.file("restored.txt");
  EXPECT_EQ(extract(keyWith("k"), archive, output.c_str()), "hello, box");
  EXPECT_EQ(readFile(output), "hello, box");
  EXPECT_TRUE(messages.empty());
}

struct FlagSet {
  const char *name;
  // One LONG per stage flag, copied field by field into the key. Any nonzero value turns the stage
  // on.
  LONG ahuff, lzw15v, lzss, protection, checksum, bufcrypt, des, uuencode;
};

TEST_F(CryptoboxTest, EveryStageCombinationRestoresTheSource) {
  // Each set boxes and extracts the same source in turn. The list covers each compressor alone,
  // all three together, each cipher, uuencode, cipher flags without protection, and all eight
  // stages.
  const FlagSet sets[] = {
      {"lzss", 0, 0, 1, 0, 0, 0, 0, 0},       {"lzw15v", 0, 1, 0, 0, 0, 0, 0, 0},
      {"ahuff", 1, 0, 0, 0, 0, 0, 0, 0},      {"compressors", 1, 1, 1, 0, 1, 0, 0, 0},
      {"key stream", 0, 0, 0, 1, 0, 1, 0, 0}, {"des", 0, 0, 0, 1, 0, 0, 1, 0},
      {"uuencode", 0, 0, 0, 1, 1, 0, 0, 1},   {"flags without protection", 0, 0, 0, 0, 0, 1, 1, 1},
      {"built-in", 0, 1, 1, 1, 1, 1, 1, 1},   {"everything", 1, 1, 1, 1, 1, 1, 1, 1},
  };
  const std::string source = dir.file("sample.bin"), archive = dir.file("sample.cry");
  const std::string bytes = sampleSource();
  writeFile(source, bytes);
  for (const FlagSet &set : sets) {
    SCOPED_TRACE(set.name);
    CryptoboxKey key = keyWith("a key text for the table");
    key.ahuff = set.ahuff;
    key.lzw15v = set.lzw15v;
    key.lzss = set.lzss;
    key.protection = set.protection;
    key.checksum = set.checksum;
    key.bufcrypt = set.bufcrypt;
    key.des = set.des;
    key.uuencode = set.uuencode;
    CryHeader header = box(key, source, archive);
    // The stored bytes are whatever follows the 280-byte header.
    const std::string stored = readFile(archive).substr(280);
    EXPECT_EQ(static_cast<size_t>(header.storedLength), stored.size());
    // The plain text must vanish only when protection and a cipher are both on. The set with
    // cipher flags but no protection is not held to this.
    if (set.protection != 0 && (set.bufcrypt != 0 || set.des != 0)) {
      EXPECT_EQ(stored.find("of the sample text"), std::string::npos);
    }
    if (set.checksum != 0) {
      EXPECT_EQ(header.checksum, VRXMakeHash(1, stored.data(), static_cast<int>(stored.size())));
    }
    // largestOutput must be nonzero exactly when at least one compressor ran.
    const bool compressed = set.ahuff != 0 || set.lzw15v != 0 || set.lzss != 0;
    EXPECT_EQ(header.largestOutput != 0, compressed);
    const std::string output = dir.file("out.bin");
    // Extracting to a file must give the same bytes in memory and on disk.
    EXPECT_EQ(extract(key, archive, output.c_str()), bytes);
    EXPECT_EQ(readFile(output), bytes);
    EXPECT_TRUE(messages.empty()) << lastMessage();
  }
}

TEST_F(CryptoboxTest, BuiltInKeyBoxesAndExtractsAFileSmallerThanItsStages) {
  // One byte: every compressor writes more than twice its input here.
  const std::string source = dir.file("one.bin"), archive = dir.file("one.cry");
  writeFile(source, "x");
  // These check the built-in key's own flags: ahuff off, reserved12 set and a 69-character key
  // text. Below, only ahuff is added.
  EXPECT_EQ(VRXVORLIX0.ahuff, 0);
  EXPECT_EQ(VRXVORLIX0.reserved12, 1);
  EXPECT_EQ(std::strlen(VRXVORLIX0.keytext), 69u);
  CryptoboxKey everything = VRXVORLIX0;
  everything.ahuff = 1;
  box(everything, source, archive);
  // With no output path, only the in-memory result is checked.
  EXPECT_EQ(extract(everything, archive), "x");
  EXPECT_TRUE(messages.empty()) << lastMessage();
}

TEST_F(CryptoboxTest, RestoredFileMayBeFarLargerThanItsArchive) {
  // Long runs shrink to a small fraction: the restored bytes outgrow both
  // the archive and the largest compressed output by far more than 10000.
  // One byte over and over is each expander alone at its greatest growth.
  std::string phrase;
  // 21 bytes repeated 20000 times gives 420000 bytes.
  for (int i = 0; i < 20000; ++i) phrase += "all work and no play ";
  const std::string oneByte(300000, 'z');
  const FlagSet sets[] = {{"ahuff", 1, 0, 0, 0, 0, 0, 0, 0},
                          {"lzw15v", 0, 1, 0, 0, 0, 0, 0, 0},
                          {"lzss", 0, 0, 1, 0, 0, 0, 0, 0},
                          {"compressors", 1, 1, 1, 0, 0, 0, 0, 0}};
  const std::string source = dir.file("runs.txt"), archive = dir.file("runs.cry");
  for (const std::string &bytes : {phrase, oneByte}) {
    writeFile(source, bytes);
    for (const FlagSet &set : sets) {
      // The first four bytes, "all " or "zzzz", tell the two sources apart in the trace.
      SCOPED_TRACE(std::string(set.name) + " of " + bytes.substr(0, 4));
      CryptoboxKey key = VRXVORLIX0;
      key.ahuff = set.ahuff;
      key.lzw15v = set.lzw15v;
      key.lzss = set.lzss;
      CryHeader header = box(key, source, archive);
      // For the phrase, 420000 restored bytes need a largest stage output under 410000.
      EXPECT_LT(header.largestOutput + 10000, header.originalSize);
      const std::string restored = extract(key, archive);
      EXPECT_EQ(restored.size(), bytes.size());
      // EXPECT_TRUE keeps a failure from printing both long strings in full.
      EXPECT_TRUE(restored == bytes);
      EXPECT_TRUE(messages.empty()) << lastMessage();
    }
  }
}

TEST_F(CryptoboxTest, ChangedStoredByteStopsAtTheChecksum) {
  const std::string source = dir.file("sample.bin"), archive = dir.file("sample.cry");
  writeFile(source, sampleSource());
  CryptoboxKey key = keyWith("k");
  key.lzss = 1;
  key.checksum = 1;
  box(key, source, archive);
  EXPECT_EQ(extract(key, archive), sampleSource());
  std::string file = readFile(archive);
  // Flips bit 0x10 of the middle stored byte. The header is untouched, so only the checksum can
  // notice the change.
  file[280 + (file.size() - 280) / 2] ^= 0x10;
  writeFile(archive, file);
  EXPECT_EQ(extract(key, archive), "<null>");
  // Exactly one box must appear: BAD CRC with the error icon, titled Warning and owned by the
  // given window.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "BAD CRC !");
  EXPECT_EQ(messages[0].caption, "Warning");
  EXPECT_EQ(messages[0].owner, kOwner);
  EXPECT_EQ(messages[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(CryptoboxTest, WrongKeyTextEndsInTheBadKeyMessageOfTheFirstExpander) {
  const std::string source = dir.file("sample.bin"), archive = dir.file("sample.cry");
  writeFile(source, sampleSource());
  struct Case {
    LONG lzw15v, lzss;
    const char *message;
  } cases[] = {{0, 1, kBadKey}, {1, 0, kBadKeyLzw}};
  // Both cases add bufcrypt and des under protection. Only the key text changes between boxing and
  // extraction.
  for (const Case &c : cases) {
    CryptoboxKey key = keyWith("right key");
    key.lzw15v = c.lzw15v;
    key.lzss = c.lzss;
    key.protection = key.bufcrypt = key.des = 1;
    box(key, source, archive);
    std::strcpy(key.keytext, "wrong key");
    messages.clear();
    EXPECT_EQ(extract(key, archive), "<null>");
    // The message comes from whichever expander runs first, so lzss and lzw15v give different
    // texts.
    EXPECT_EQ(lastMessage(), c.message);
  }
}

TEST_F(CryptoboxTest, ForeignAndDamagedArchivesEndInTheirMessages) {
  const std::string source = dir.file("sample.bin"), archive = dir.file("sample.cry");
  writeFile(source, sampleSource());
  CryptoboxKey key = VRXVORLIX0;
  key.ahuff = 1;
  key.checksum = 0;  // let damage reach the later stages
  box(key, source, archive);
  const std::string good = readFile(archive);

  struct Case {
    const char *name;
    std::string bytes;
    const char *message;  // null: any of the documented ones
  };
  // Each copy changes one header field at its fixed offset: 4 holds the original size, 8 the
  // stored length and 148 the largest output.
  std::string wrongMagic = good, hugeStored = good, negativeStored = good, hugeOriginal = good, negativeLargest = good,
              hugeLargest = good;
  wrongMagic[3] = 'X';
  storeLong(hugeStored, 8, 0x7FFFFFFF);
  storeLong(negativeStored, 8, -5);
  storeLong(hugeOriginal, 4, 0x7FFFFFF0);
  storeLong(negativeLargest, 148, -1);
  storeLong(hugeLargest, 148, 0x7FFFFFFF);
  // Each header problem must be caught before any stage runs and must give the one format message.
  std::vector<Case> cases = {
      {"empty file", "", "Not a Cryptobox file format"},
      {"shorter than a header", good.substr(0, 279), "Not a Cryptobox file format"},
      {"wrong magic", wrongMagic, "Not a Cryptobox file format"},
      {"plain text", std::string(400, 'a'), "Not a Cryptobox file format"},
      {"truncated data", good.substr(0, good.size() - 100), "Not a Cryptobox file format"},
      {"stored length past the file", hugeStored, "Not a Cryptobox file format"},
      {"negative stored length", negativeStored, "Not a Cryptobox file format"},
      {"original size out of range", hugeOriginal, "Not a Cryptobox file format"},
      {"negative largest output", negativeLargest, "Not a Cryptobox file format"},
      {"largest output out of range", hugeLargest, "Not a Cryptobox file format"},
  };
  // The flips land 10 bytes into the stored data, in the middle of the file, and 20 bytes before
  // its end.
  for (size_t at : {size_t{290}, good.size() / 2, good.size() - 20}) {
    std::string flipped = good;
    flipped[at] ^= 0x5A;
    cases.push_back({"flipped byte", flipped, nullptr});
  }
  // A flipped stored byte may fail at different stages, so any of these texts is accepted.
  const std::vector<std::string> documented = {kBadKey, kBadKeyLzw, "Error while UnCryptoboxing!"};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string damaged = dir.file("damaged.cry");
    writeFile(damaged, c.bytes);
    messages.clear();
    CryHeader header;
    std::memset(&header, 0, sizeof header);
    BYTE *data = VRXExtractCRY(&header, &key, damaged.c_str(), nullptr, kOwner);
    // Every case must give exactly one message, never none and never a second.
    ASSERT_EQ(messages.size(), 1u);
    if (c.message != nullptr) {
      EXPECT_EQ(data, nullptr);
      EXPECT_EQ(messages[0].text, c.message);
    } else {
      EXPECT_NE(std::find(documented.begin(), documented.end(), messages[0].text), documented.end())
          << messages[0].text;
      // Data that comes back despite a wrong size still covers the size the
      // header gives.
      if (data != nullptr) {
        EXPECT_GE(GlobalSize(data), static_cast<SIZE_T>(header.originalSize));
      }
    }
    GlobalFree(data);
  }
}

TEST_F(CryptoboxTest, WrongRestoredSizeGivesTheDataButDoesNotSaveIt) {
  const std::string source = dir.file("plain.txt"), archive = dir.file("plain.cry");
  writeFile(source, "hello, box");
  box(keyWith("k"), source, archive);
  std::string file = readFile(archive);
  // The header now claims 50 bytes while only 10 are stored.
  storeLong(file, 4, 50);
  writeFile(archive, file);
  const std::string output = dir.file("restored.txt");
  CryHeader header;
  std::memset(&header, 0, sizeof header);
  CryptoboxKey key = keyWith("k");
  BYTE *data = VRXExtractCRY(&header, &key, archive.c_str(), output.c_str(), kOwner);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(lastMessage(), "Error while UnCryptoboxing!");
  // The short result is reported and returned, but nothing is written to the output path.
  EXPECT_FALSE(testsupport::fileExists(output));
  EXPECT_EQ(std::string(reinterpret_cast<char *>(data), 10), "hello, box");
  ASSERT_GE(GlobalSize(data), 50u);
  // Bytes 10 to 49 come back as zeros.
  EXPECT_EQ(std::string(reinterpret_cast<char *>(data) + 10, 40), std::string(40, '\0'));
  GlobalFree(data);
}

TEST_F(CryptoboxTest, MissingOrEmptySourceIsNotFound) {
  const std::string empty = dir.file("empty.bin");
  writeFile(empty, "");
  // A missing file and a zero-byte file get the same message and a null result.
  for (const std::string &source : {dir.file("missing.bin"), empty}) {
    CryHeader header;
    std::memset(&header, 0, sizeof header);
    CryptoboxKey key = keyWith("k");
    messages.clear();
    EXPECT_EQ(VRXCryptoboxing(&header, &key, source.c_str(), dir.file("x.cry").c_str(), kOwner), nullptr);
    EXPECT_EQ(lastMessage(), "File not found !");
  }
  // Neither call leaves an archive behind.
  EXPECT_FALSE(testsupport::fileExists(dir.file("x.cry")));
}

TEST_F(CryptoboxTest, WithoutAnArchivePathTheStoredBytesComeBackInTheHeader) {
  const std::string source = dir.file("plain.txt");
  writeFile(source, "in memory only");
  CryHeader header;
  std::memset(&header, 0, sizeof header);
  CryptoboxKey key = keyWith("k");
  // A null archive path skips writing, and the header keeps the stored bytes.
  ASSERT_EQ(VRXCryptoboxing(&header, &key, source.c_str(), nullptr, kOwner), &header);
  ASSERT_NE(header.data, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(header.data), 14), "in memory only");
  // GlobalFree returns null when it frees the block.
  EXPECT_EQ(GlobalFree(header.data), nullptr);
}

TEST_F(CryptoboxTest, SaveAndLoadArchiveRoundTripAndUnwritablePathFails) {
  CryHeader *loaded = loadedSample(VRXVORLIX0);
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(loaded->data, nullptr);
  const std::string copy = dir.file("copy.cry");
  writeFile(copy, "old contents");
  // Saving over an existing file replaces its contents with the loaded archive, byte for byte.
  EXPECT_EQ(VRXSaveCRY(copy.c_str(), loaded, kOwner), 0);
  EXPECT_EQ(readFile(copy), readFile(dir.file("sample.cry")));

  // A folder that does not exist gives -1 and the save message.
  EXPECT_EQ(VRXSaveCRY(dir.file("no/such/folder.cry").c_str(), loaded, kOwner), -1);
  EXPECT_EQ(lastMessage(), "Error while saving .cry file");
  GlobalFree(loaded->data);
  GlobalFree(loaded);

  messages.clear();
  EXPECT_EQ(VRXLoadCRY(dir.file("missing.cry").c_str(), kOwner), nullptr);
  EXPECT_EQ(lastMessage(), "Error while loading");
}

TEST_F(CryptoboxTest, ArchiveSaveKeepsPermissionsFollowsLinksAndTakesLongNames) {
  CryHeader *loaded = loadedSample(VRXVORLIX0);
  ASSERT_NE(loaded, nullptr);
  const std::string expected = readFile(dir.file("sample.cry"));

  const std::string secret = dir.file("secret.cry");
  writeFile(secret, "old");
  // The target starts private. The save must keep 0600 rather than take the 0644 that a umask of
  // 022 would give a new file.
  chmod(secret.c_str(), 0600);
  const mode_t previousMask = umask(022);
  EXPECT_EQ(VRXSaveCRY(secret.c_str(), loaded, kOwner), 0);
  EXPECT_EQ(umask(previousMask), mode_t{022});  // never changed, not even for a moment's window
  struct stat saved;
  ASSERT_EQ(stat(secret.c_str(), &saved), 0);
  EXPECT_EQ(saved.st_mode & 07777, mode_t{0600});
  EXPECT_TRUE(readFile(secret) == expected);

  // A relative link in the same folder: the save must write through to secret.cry and leave the
  // link a link.
  std::filesystem::create_symlink("secret.cry", dir.file("link.cry"));
  writeFile(secret, "old again");
  EXPECT_EQ(VRXSaveCRY(dir.file("link.cry").c_str(), loaded, kOwner), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.cry")));
  EXPECT_TRUE(readFile(secret) == expected);

  // The system takes names of up to 255 bytes; the temporary name must not depend on it.
  const std::string longest = dir.file(std::string(251, 'a') + ".cry");
  // 251 a's plus ".cry" make 255 bytes, the whole name budget.
  EXPECT_EQ(VRXSaveCRY(longest.c_str(), loaded, kOwner), 0);
  EXPECT_TRUE(readFile(longest) == expected);
  GlobalFree(loaded->data);
  GlobalFree(loaded);
}

TEST_F(CryptoboxTest, FailedSaveKeepsTheOldArchiveWhole) {
  CryHeader *loaded = loadedSample(keyWith("k"));
  ASSERT_NE(loaded, nullptr);
  const std::string target = dir.file("precious.cry");
  writeFile(target, "the old archive");
  int result;
  {
    // While limit lives, files may not grow past 300 bytes, so writing the much larger sample
    // fails. The limit ends at the closing brace, before the checks.
    const testsupport::FileSizeLimit limit(300);
    result = VRXSaveCRY(target.c_str(), loaded, kOwner);
  }
  EXPECT_EQ(result, -1);
  EXPECT_EQ(lastMessage(), "Error while saving .cry file");
  EXPECT_EQ(readFile(target), "the old archive");
  int entries = 0;
  for (const auto &entry : std::filesystem::directory_iterator(dir.path())) entries += entry.is_regular_file();
  EXPECT_EQ(entries, 4);  // the key, the source, the archive and the old archive: nothing half-written
  GlobalFree(loaded->data);
  GlobalFree(loaded);
}

TEST_F(CryptoboxTest, BoxIntoAnUnwritablePathKeepsTheHeaderAndSaysSo) {
  const std::string source = dir.file("plain.txt");
  writeFile(source, "abc");
  CryHeader header;
  std::memset(&header, 0, sizeof header);
  CryptoboxKey key = keyWith("k");
  // Boxing still returns the header when writing the archive fails, after showing the save
  // message.
  EXPECT_EQ(VRXCryptoboxing(&header, &key, source.c_str(), dir.file("no/such/a.cry").c_str(), kOwner), &header);
  EXPECT_EQ(lastMessage(), "Error while saving .cry file");
  GlobalFree(header.data);
}

class KeyFileTest : public CryptoboxTest {};

TEST_F(KeyFileTest, SavedKeyLoadsBackByteForByteAndIsEnciphered) {
  CryptoboxKey key = VRXVORLIX0;
  // Changing a reserved byte shows that reserved bytes round trip too, not just the named fields.
  key.reserved[7] = 0x99;
  saveKeyInDir("mine", key);
  const std::string path = dir.file("mine.KEY");
  const std::string file = readFile(path);
  // A saved key file is 292 bytes.
  ASSERT_EQ(file.size(), 292u);
  // The first 16 key text bytes must not appear anywhere in the file.
  EXPECT_EQ(file.find(std::string(VRXVORLIX0.keytext, 16)), std::string::npos);
  CryptoboxKey *loaded = VRXLoadKey(path.c_str());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(std::memcmp(loaded, &key, sizeof key), 0);
  GlobalFree(loaded);
  // A null path and a missing file both give null.
  EXPECT_EQ(VRXLoadKey(nullptr), nullptr);
  EXPECT_EQ(VRXLoadKey(dir.file("MISSING.KEY").c_str()), nullptr);
}

TEST_F(KeyFileTest, PathKeepsItsFoldersAndGetsTheExtensionOnce) {
  ASSERT_EQ(mkdir(dir.file("Keys").c_str(), 0755), 0);
  const struct {
    const char *given;
    const char *saved;
  } cases[] = {
      {"Keys/mine", "Keys/mine.KEY"},
      {"Keys/other.key", "Keys/other.key"},
      {"Keys/third.Key", "Keys/third.Key"},
      {"Keys/v1.KEY", "Keys/v1.KEY"},
  };
  // The extension is added only when the name does not already end in KEY, in any case. The
  // folders in the path are kept.
  for (const auto &c : cases) {
    char path[4096];
    std::snprintf(path, sizeof path, "%s", dir.file(c.given).c_str());
    VRXSaveKey(path, VRXVORLIX0);
    EXPECT_EQ(std::string(path), dir.file(c.saved)) << c.given;
    CryptoboxKey *loaded = VRXLoadKey(dir.file(c.saved).c_str());
    ASSERT_NE(loaded, nullptr) << c.given;
    EXPECT_EQ(std::memcmp(loaded, &VRXVORLIX0, sizeof VRXVORLIX0), 0) << c.given;
    GlobalFree(loaded);
  }
  // A null path must return without effect.
  VRXSaveKey(nullptr, VRXVORLIX0);
}

// Run in a fresh process, where no key file has been loaded yet.
TEST(CryptoboxWithoutKey, ExtractionAsksForTheKeyFirst) {
  // The threadsafe style reruns the test binary for the child, so the child starts with no key
  // loaded even though other tests load one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child exits 0 only if extraction gives null and the single message asks for the key, with
  // the warning icon, the Info caption and the given owner.
  EXPECT_EXIT(
      {
        std::vector<winlayer::agent::MessageBoxRequest> seen;
        winlayer::agent::setMessageBoxHandler([&](const winlayer::agent::MessageBoxRequest &request) {
          seen.push_back(request);
          return IDOK;
        });
        CryHeader header;
        BYTE *data = VRXExtractCRY(&header, &VRXVORLIX0, "/nonexistent.cry", nullptr, kOwner);
        const bool asked = data == nullptr && seen.size() == 1 && seen[0].text == "You must load the KEY first !" &&
                           seen[0].caption == "Info" && (seen[0].type & MB_ICONMASK) == MB_ICONWARNING &&
                           seen[0].owner == kOwner;
        std::exit(asked ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
