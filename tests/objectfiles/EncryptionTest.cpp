/*
 * Checks the path from seed numbers to encrypted text: a number is hashed through its text form, a
 * key or IV is derived from a password and a salt, and AES then turns text into padded blocks and
 * back. Results are compared with fixed bytes, or decrypted again. The default key and IV are
 * state shared by the whole process, so a test that replaces one must restore it, because other
 * tests count on the values derived from the seeds.
 */
#include <gtest/gtest.h>

#include "TestBytes.h"
#include "objectfiles/cryptography/Encryption.h"

using Orvane::Bytes;
using Orvane::Cryptography::Encryption;
using Orvane::Cryptography::EncryptionError;

namespace {

// Worked out apart from this code (Python's hashlib and the openssl command line) for the
// default seeds 4821.1937, 7306.5524, 2958.4613 and 6174.8809.
const Bytes ExpectedIV = FromHex("e8b384ae622fc5cd9b256c04d233a18d");
const Bytes ExpectedKey = FromHex("1f1f4d29ac5521b9738fb2c280553265");

// A key of valid length that differs from the default, so a failure with it is not about the
// length.
Bytes OtherKey() { return FromHex("000102030405060708090a0b0c0d0e0f"); }

// Puts the default key and IV back after a test replaced them.
class DefaultsGuard {
  public:
    // Takes copies, so the guard must be built before a default is replaced.
    DefaultsGuard() : Key_(Encryption::DefaultKey()), Iv_(Encryption::DefaultIV()) {}
    // Runs also when an exception leaves the test early.
    ~DefaultsGuard() {
        Encryption::SetDefaultKey(Key_);
        Encryption::SetDefaultIV(Iv_);
    }

  private:
    Bytes Key_;
    Bytes Iv_;
};

TEST(Encryption, DerivesTheDefaultKeyAndIVFromTheSeeds) {
    EXPECT_EQ(Encryption::DefaultIV(), ExpectedIV);
    EXPECT_EQ(Encryption::DefaultKey(), ExpectedKey);
}

TEST(Encryption, HashesTheShortestInvariantTextOfASeed) {
    EXPECT_EQ(Encryption::GenerateBytes(4821.1937), FromHex("11982ad5eee7dcd9a23dd05b41e4766a"));
    EXPECT_EQ(Encryption::GenerateBytes(7306.5524), FromHex("623535349c10fe5053dfa5823cfa2fe5"));
    struct Case {
        double value;
        const char* text;
    };
    // 4821.1937 has no exact double, so the text must be the shortest that reads back as the same
    // value. 1234.0 loses its fraction, and 1e20 is written out without an exponent.
    for (const Case& c :
         {Case{4821.1937, "4821.1937"}, Case{6174.8809, "6174.8809"}, Case{1000.5, "1000.5"},
          Case{1234.0, "1234"}, Case{0.1, "0.1"}, Case{-2.25, "-2.25"}, Case{1e20, "100000000000000000000"}})
        EXPECT_EQ(Encryption::NumberText(c.value), c.text) << c.value;
}

TEST(Encryption, MatchesAnIndependentAesImplementation) {
    // The 18 bytes of text reach into a second block, so the link between blocks is checked too.
    EXPECT_EQ(Encryption::EncryptString("Zandoro high score"),
              FromHex("1baf212e47faaa5d2219348fd2118ba6d87f1f3153bd710f925aab474c50b852"));
}

TEST(Encryption, CiphertextIsOneBlockLongerThanTheWholeBlocksOfText) {
    struct Case {
        std::size_t textBytes;
        std::size_t cipherBytes;
    };
    // Padding adds 1 to 16 bytes, so the size is (n / 16 + 1) * 16: 15 bytes give 16, while 16
    // give 32, because a full last block still needs padding behind it.
    for (const Case& c : {Case{0, 16}, Case{1, 16}, Case{15, 16}, Case{16, 32}, Case{17, 32}, Case{32, 48}}) {
        const std::string text(c.textBytes, 'x');
        const Bytes cipher = Encryption::EncryptString(text);
        EXPECT_EQ(cipher.size(), c.cipherBytes) << c.textBytes;
        EXPECT_EQ(Encryption::DecryptString(cipher), text) << c.textBytes;
    }
}

TEST(Encryption, RoundTripsTextOutsideAsciiWithEveryKeySize) {
    // The escapes are UTF-8 sequences of two, three and four bytes.
    const std::string text = "Taco Time \xC3\xA9\xE2\x82\xAC \xF0\x9F\x8C\xAE 日本語";
    // The key lengths of AES-128, AES-192 and AES-256; the IV stays at 16 bytes, the block size.
    for (std::size_t keyBytes : {16u, 24u, 32u}) {
        const Bytes key(keyBytes, 0x5A);
        EXPECT_EQ(
            Encryption::DecryptString(Encryption::EncryptString(text, key, ExpectedIV), key, ExpectedIV),
            text)
            << keyBytes;
    }
}

TEST(Encryption, TheDefaultOverloadsUseTheDefaultsAtTheMomentOfTheCall) {
    EXPECT_EQ(Encryption::EncryptString("same"), Encryption::EncryptString("same", ExpectedKey, ExpectedIV));
    // Nothing random goes into the ciphertext, which is why tests can compare it byte by byte.
    EXPECT_EQ(Encryption::EncryptString("same"), Encryption::EncryptString("same"));

    DefaultsGuard guard;
    Encryption::SetDefaultKey(OtherKey());
    const Bytes cipher = Encryption::EncryptString("same");
    EXPECT_EQ(cipher, Encryption::EncryptString("same", OtherKey(), ExpectedIV));
    EXPECT_EQ(Encryption::DecryptString(cipher), "same");
}

TEST(Encryption, RejectsCiphertextThatIsNotWholeBlocksOrBadlyPadded) {
    // 23 bytes of text give 32 of ciphertext, so each length below is a real cut. Length 0 is a
    // multiple of 16 but must fail too, since even empty text encrypts to one block.
    const Bytes cipher = Encryption::EncryptString("a secret of some length");
    for (std::size_t length : {0u, 1u, 15u, 17u, 31u}) {
        Bytes cut = cipher;
        cut.resize(length);
        EXPECT_THROW(Encryption::DecryptString(cut), EncryptionError) << length;
    }
    // The wrong key shows only in the padding of the garbled last block. Garbled bytes can look
    // like valid padding by chance, so other texts or keys here may need another look.
    EXPECT_THROW(Encryption::DecryptString(cipher, OtherKey(), ExpectedIV), EncryptionError);
    Bytes flipped = cipher;
    flipped.back() ^= 0x01;
    EXPECT_THROW(Encryption::DecryptString(flipped), EncryptionError);
}

TEST(Encryption, AWrongIVSpoilsOnlyTheFirstBlock) {
    const std::string text = "0123456789abcdef and the rest of it";
    Bytes otherIV = ExpectedIV;
    otherIV[0] ^= 0xFF;
    // The IV is combined with the first block only, so '0' (0x30) comes out as 0xCF. That is not
    // valid UTF-8 before '1', and DecryptString would replace it and change the length, so the raw
    // bytes are compared.
    const Bytes plain = Encryption::DecryptBytes(Encryption::EncryptString(text), ExpectedKey, otherIV);
    ASSERT_EQ(plain.size(), text.size());
    EXPECT_NE(TextOf(plain).substr(0, 16), text.substr(0, 16));
    EXPECT_EQ(TextOf(plain).substr(16), text.substr(16));
}

TEST(Encryption, RejectsKeysAndIVsOfTheWrongLength) {
    for (std::size_t keyBytes : {0u, 8u, 15u, 17u, 33u})
        EXPECT_THROW(Encryption::EncryptString("x", Bytes(keyBytes, 1), ExpectedIV), EncryptionError)
            << keyBytes;
    // 32 is a valid key length but not a valid IV length.
    for (std::size_t ivBytes : {0u, 15u, 17u, 32u}) {
        EXPECT_THROW(Encryption::EncryptString("x", ExpectedKey, Bytes(ivBytes, 1)), EncryptionError)
            << ivBytes;
        // The data is one whole block, so its own length is no reason to refuse it.
        EXPECT_THROW(Encryption::DecryptBytes(Bytes(16, 0), ExpectedKey, Bytes(ivBytes, 1)), EncryptionError)
            << ivBytes;
    }
}

TEST(Encryption, DecryptedTextHonoursAByteOrderMark) {
    struct Case {
        const char* name;
        Bytes plain;
        std::string text;
    };
    // The UTF-32 mark begins with the UTF-16 little endian one, so the longer mark must be tried
    // first; otherwise "H" would come out with a zero character on each side. The literals are
    // split before "A" and "B" because those are hex digits and would be taken into the escape.
    const Case cases[] = {
        {"utf-8 mark", FromHex("efbbbf4869"), "Hi"},
        {"utf-16 little endian", FromHex("fffe48006900ac20"), "Hi\xE2\x82\xAC"},
        {"utf-16 big endian", FromHex("feff00480069d83cdf2e"), "Hi\xF0\x9F\x8C\xAE"},
        {"utf-32 little endian", FromHex("fffe000048000000"), "H"},
        {"only the first mark goes", FromHex("efbbbfefbbbf41"),
         "\xEF\xBB\xBF"
         "A"},
        {"invalid utf-8 is replaced", FromHex("41ff42"),
         "A\xEF\xBF\xBD"
         "B"},
    };
    for (const Case& c : cases) {
        const Bytes cipher = Encryption::EncryptBytes(c.plain, ExpectedKey, ExpectedIV);
        EXPECT_EQ(Encryption::DecryptString(cipher), c.text) << c.name;
    }
}

TEST(Encryption, CutsTheIterationCountAt1024) {
    const Bytes password = Encryption::GenerateBytes(1111.2222);
    const Bytes salt = Encryption::GenerateBytes(3333.4444);
    const Bytes at1024 = Encryption::GetIVOrKey(password, salt, 1024);
    EXPECT_EQ(at1024.size(), 16u);
    // A count above 1024 gives the same bytes as 1024; the next line shows that below it the count
    // does matter.
    EXPECT_EQ(Encryption::GetIVOrKey(password, salt, 5000), at1024);
    EXPECT_NE(Encryption::GetIVOrKey(password, salt, 1023), at1024);
}

TEST(Encryption, KeyDerivationNeedsASaltOfEightBytesAndOneIteration) {
    const Bytes password(16, 7);
    EXPECT_THROW(Encryption::GetIVOrKey(password, Bytes(7, 1), 1024), EncryptionError);
    EXPECT_NO_THROW(Encryption::GetIVOrKey(password, Bytes(8, 1), 1024));
    // The salt is long enough here, so only the count of 0 can be refused.
    EXPECT_THROW(Encryption::GetIVOrKey(password, Bytes(16, 1), 0), EncryptionError);
}

}  // namespace
