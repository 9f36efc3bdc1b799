#include <vrx32.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<BYTE> hexBytes(const std::string &hex) {
  std::vector<BYTE> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<BYTE>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

struct DesVector {
  const char *key;
  const char *plain;
  const char *cipher;
};

// FIPS 81 ECB example ("Now is the time for all "), the classic worked
// example, the weak-looking all-zero and all-one keys and a few of the
// published variable-key and variable-text vectors.
const DesVector kVectors[] = {
    {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
    {"0123456789ABCDEF", "68652074696D6520", "6A271787AB8883F9"},
    {"0123456789ABCDEF", "666F7220616C6C20", "893D51EC4B563B53"},
    {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
    {"0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
    {"0000000000000000", "0000000000000000", "8CA64DE9C1B123A7"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "7359B2163E4EDC58"},
    {"3000000000000000", "1000000000000001", "958E6E627A05557B"},
    {"0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},
    {"8001010101010101", "0000000000000000", "95A8D72813DAA94D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "690F5B0D9A26939B"},
};

TEST(Des, PublishedVectorsEncipherAndDecipher) {
  for (const DesVector &vector : kVectors) {
    SCOPED_TRACE(vector.key);
    DWORD schedule[VRX_DES_SCHEDULE_WORDS];
    EXPECT_EQ(VRXdes_key(hexBytes(vector.key).data(), schedule), 0);
    std::vector<BYTE> block = hexBytes(vector.plain);
    BYTE out[8];
    EXPECT_EQ(VRXdes_encrypt(block.data(), out, schedule, 1), 0);
    EXPECT_EQ(std::vector<BYTE>(out, out + 8), hexBytes(vector.cipher));
    // In place, the other way.
    EXPECT_EQ(VRXdes_encrypt(out, out, schedule, 0), 0);
    EXPECT_EQ(std::vector<BYTE>(out, out + 8), block);
  }
}

TEST(Des, ParityBitsOfTheKeyPlayNoPart) {
  DWORD withParity[VRX_DES_SCHEDULE_WORDS], withoutParity[VRX_DES_SCHEDULE_WORDS];
  VRXdes_key(hexBytes("133457799BBCDFF1").data(), withParity);
  VRXdes_key(hexBytes("123456789ABCDEF0").data(), withoutParity);
  EXPECT_EQ(std::vector<DWORD>(withParity, withParity + 32), std::vector<DWORD>(withoutParity, withoutParity + 32));
}

TEST(DesBuffer, RoundTripsKeepTheLengthAndHideEveryByte) {
  const std::string key = "the crypto box key text";
  for (int len : {0, 1, 7, 8, 9, 1000}) {
    SCOPED_TRACE(len);
    // Sixteen bytes of guard on each side catch a write outside the count.
    std::vector<BYTE> original(len + 32, 'G');
    for (int i = 0; i < len; ++i) original[16 + i] = static_cast<BYTE>(i % 251);
    std::vector<BYTE> buffer = original;
    VRXEncrypt_des(buffer.data() + 16, key.c_str(), len);
    EXPECT_EQ(std::vector<BYTE>(buffer.begin(), buffer.begin() + 16), std::vector<BYTE>(16, 'G'));
    EXPECT_EQ(std::vector<BYTE>(buffer.end() - 16, buffer.end()), std::vector<BYTE>(16, 'G'));
    // No run of 4 plaintext bytes survives, the tail included.
    for (int i = 0; i + 4 <= len; ++i) {
      EXPECT_NE(std::string(buffer.begin() + 16 + i, buffer.begin() + 20 + i),
                std::string(original.begin() + 16 + i, original.begin() + 20 + i));
    }
    if (len > 0 && len < 8) {
      EXPECT_NE(buffer, original);
    }
    VRXDecrypt_des(buffer.data() + 16, key.c_str(), len);
    EXPECT_EQ(buffer, original);
  }
}

TEST(DesBuffer, EveryByteOfTheKeyTextCounts) {
  const std::vector<BYTE> plain(24, 'p');
  auto encrypted = [&](const char *key) {
    std::vector<BYTE> buffer = plain;
    VRXEncrypt_des(buffer.data(), key, static_cast<int>(buffer.size()));
    return buffer;
  };
  const std::vector<BYTE> base = encrypted("12345678 and more");
  EXPECT_NE(base, encrypted("12345678 and mord"));
  EXPECT_NE(base, encrypted("12345678"));
  EXPECT_NE(base, encrypted(""));
  // Equal blocks of plaintext do not give equal blocks of cipher text.
  EXPECT_NE(std::vector<BYTE>(base.begin(), base.begin() + 8), std::vector<BYTE>(base.begin() + 8, base.begin() + 16));
  // A different key does not restore the data.
  std::vector<BYTE> buffer = base;
  VRXDecrypt_des(buffer.data(), "12345678 and mord", static_cast<int>(buffer.size()));
  EXPECT_NE(buffer, plain);
}

}  // namespace
