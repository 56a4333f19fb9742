/*
 * Checks whole record files as Utility writes and reads them. A record becomes XML or binary, is
 * then encrypted if asked, and compressed last, so reading undoes gzip first. Mode holds the three
 * switches, and many tests loop over the eight combinations from AllModes. The fixture gives each
 * test a fresh directory and one file path in it. Unreadable files must raise ObjectFileError, a
 * missing one reads as an empty optional, and a refused write must leave the directory as it was.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "TestBytes.h"
#include "TestRecords.h"
#include "objectfiles/Gzip.h"
#include "objectfiles/ObjectFileError.h"
#include "objectfiles/Utility.h"

using Orvane::Bytes;
using Orvane::Gzip;
using Orvane::ObjectFileError;
namespace Utility = Orvane::Utility;
using Orvane::Cryptography::Encryption;

namespace {

// Key and IV differ from the defaults of Encryption, so a file written with a given cipher can be
// told from one written with the defaults.
const Bytes Key = FromHex("00112233445566778899aabbccddeeff");
const Bytes IV = FromHex("0f0e0d0c0b0a09080706050403020100");

// A file that cannot be opened gives empty bytes and no error.
Bytes FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void PutFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct Mode {
    bool binary, compressed, encrypted;
    // The file layers of this mode, with key and iv for the cipher.
    Orvane::FileLayers Layers(const Bytes& key, const Bytes& iv) const {
        // Without encryption key and iv are ignored, so callers can pass the same arguments for
        // every mode.
        return {binary ? Orvane::RecordFormat::Binary : Orvane::RecordFormat::Xml, compressed,
                encrypted ? std::optional<Orvane::FileCipher>({key, iv}) : std::nullopt};
    }
    std::string Name() const {
        return std::string(binary ? "binary" : "xml") + (compressed ? "+gzip" : "") +
               (encrypted ? "+aes" : "");
    }
};

std::vector<Mode> AllModes() {
    std::vector<Mode> modes;
    // Each bit of i is one switch: 5 is 101 in binary and gives binary, not compressed, encrypted.
    for (int i = 0; i < 8; ++i) modes.push_back({(i & 1) != 0, (i & 2) != 0, (i & 4) != 0});
    return modes;
}

class UtilityTest : public ::testing::Test {
  protected:
    // Must be declared before file, whose initializer calls it.
    TemporaryDirectory dir;
    const std::string file = dir.File("Record.dat");
};

TEST_F(UtilityTest, EveryModeRoundTrips) {
    for (const Mode& m : AllModes()) {
        SCOPED_TRACE(m.Name());
        Utility::WriteFile(FullSample(), file, m.Layers(Key, IV));
        const std::optional<Sample> read = Utility::ReadFile<Sample>(file, m.Layers(Key, IV));
        // Stops the test here, because the next line dereferences the optional.
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, FullSample());
    }
}

TEST_F(UtilityTest, AFileReadsBackOnlyInTheModeAndKeyItWasWrittenWith) {
    for (const Mode& written : AllModes()) {
        Utility::WriteFile(FullSample(), file, written.Layers(Key, IV));
        for (const Mode& read : AllModes()) {
            if (read.binary == written.binary && read.compressed == written.compressed &&
                read.encrypted == written.encrypted)
                continue;
            // Whichever layer first meets data it cannot read has to refuse it: plain XML read as
            // compressed, for example, lacks the gzip signature.
            EXPECT_THROW(Utility::ReadFile<Sample>(file, read.Layers(Key, IV)), ObjectFileError)
                << "written " << written.Name() << ", read " << read.Name();
        }
        if (written.encrypted) {
            Bytes otherKey = Key;
            // A single changed bit makes it another key of the same valid length.
            otherKey[5] ^= 0x40;
            EXPECT_THROW(Utility::ReadFile<Sample>(file, written.Layers(otherKey, IV)), ObjectFileError)
                << written.Name();
        }
    }
}

TEST_F(UtilityTest, AMissingFileReadsAsNothingAndStaysMissing) {
    for (const Mode& m : AllModes())
        EXPECT_FALSE(Utility::ReadFile<Sample>(file, m.Layers(Key, IV)).has_value());
    // Missing parent folders count as a missing file too. The false selects XML instead of binary.
    EXPECT_FALSE(Utility::ReadCompressedFile<Sample>(dir.File("no/such/dir/Scores.dat"), false).has_value());
    // Reading must create neither the file nor the folders on the way to it.
    EXPECT_TRUE(dir.Names().empty());
}

TEST_F(UtilityTest, CompressedXmlHoldsTheMarkAndDeclaration) {
    Utility::WriteCompressedFile(FullSample(), file, false);
    const Bytes File_ = FileBytes(file);
    const std::string content = TextOf(Gzip::Decompress(File_.data(), File_.size(), 1 << 20));
    // The mark takes 3 bytes and the declaration 38.
    EXPECT_EQ(content.substr(0, 3 + 38), "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    EXPECT_EQ(content, Orvane::XmlRecordWriter::Write(FullSample()));
}

TEST_F(UtilityTest, CompressedEncryptedXmlIsCiphertextInsideGzip) {
    Utility::WriteCompressedEncryptedFile(FullSample(), file, false);
    const Bytes bytes = FileBytes(file);
    // Only gzip is undone here, so what remains is ciphertext in whole 16-byte blocks.
    const Bytes cipher = Gzip::Decompress(bytes.data(), bytes.size(), 1 << 20);
    EXPECT_EQ(cipher.size() % 16, 0u);
    const std::string plain = Encryption::DecryptString(cipher);  // drops the mark it honours
    EXPECT_EQ(plain.substr(0, 38), "<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    // DecryptBytes keeps the mark, which shows that it was encrypted together with the text.
    EXPECT_EQ(TextOf(Encryption::DecryptBytes(cipher, Encryption::DefaultKey(), Encryption::DefaultIV()))
                  .substr(0, 3),
              "\xEF\xBB\xBF");
}

TEST_F(UtilityTest, ConvenienceOperationsAreTheGeneralOnesWithFixedSwitches) {
    const Bytes key = Encryption::DefaultKey();
    const Bytes iv = Encryption::DefaultIV();
    const Sample s = FullSample();
    // Pairs a convenience call with the mode it should equal. Modes without encryption leave key
    // and iv empty, as Layers does not use them.
    struct Case {
        const char* name;
        std::function<void()> write;
        Mode mode;
        Bytes key, iv;
    };
    const std::string f = file;
    const Case cases[] = {
        {"binary", [&] { Utility::WriteBinaryFile(s, f); }, {true, false, false}, {}, {}},
        {"compressed binary", [&] { Utility::WriteCompressedBinaryFile(s, f); }, {true, true, false}, {}, {}},
        {"compressed xml", [&] { Utility::WriteCompressedFile(s, f, false); }, {false, true, false}, {}, {}},
        {"compressed encrypted",
         [&] { Utility::WriteCompressedEncryptedFile(s, f, false); },
         {false, true, true},
         key,
         iv},
        {"encrypted", [&] { Utility::WriteEncryptedFile(s, f, true, false); }, {true, false, true}, key, iv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        // Comparing whole files needs encoding to be repeatable: a random IV or the current time
        // in the gzip header would break this.
        EXPECT_EQ(FileBytes(f), Utility::Encode(s, c.mode.Layers(c.key, c.iv)));
    }
    Utility::WriteCompressedEncryptedFile(s, f, false);
    // The switches are binary, then compressed, so this names the same mode as the call on the
    // next line.
    EXPECT_EQ(Utility::ReadEncryptedFile<Sample>(f, false, true),
              Utility::ReadCompressedEncryptedFile<Sample>(f, false));
    EXPECT_EQ(*Utility::ReadCompressedEncryptedFile<Sample>(f, false), s);
    Utility::WriteBinaryFile(s, f);
    EXPECT_EQ(*Utility::ReadBinaryFile<Sample>(f), s);
    Utility::WriteCompressedBinaryFile(s, f);
    EXPECT_EQ(*Utility::ReadCompressedBinaryFile<Sample>(f), s);
}

TEST_F(UtilityTest, TheEncryptingConveniencesUseTheDefaultsOfTheMoment) {
    const Bytes savedKey = Encryption::DefaultKey();
    Encryption::SetDefaultKey(Key);
    Utility::WriteCompressedEncryptedFile(FullSample(), file, false);
    // Reading with Key spelled out shows that the write took the replaced default, not the one
    // derived from the seeds.
    EXPECT_EQ(*Utility::ReadFile<Sample>(
                  file, {.Compressed = true, .Cipher = Orvane::FileCipher{Key, Encryption::DefaultIV()}}),
              FullSample());
    // Restoring the key serves later tests and also the next check, where the file must no longer
    // open under the old default.
    Encryption::SetDefaultKey(savedKey);
    EXPECT_THROW(Utility::ReadCompressedEncryptedFile<Sample>(file, false), ObjectFileError);
}

TEST_F(UtilityTest, OverwritingALongerFileLeavesNoTraceOfIt) {
    // Far longer than the record written next, so a write that did not shorten the file would
    // leave a tail of Z's.
    PutFile(file, Bytes(5000, 'Z'));
    Utility::WriteFile(Access{"t", {}, {}, {}}, file, {});
    const std::string text = TextOf(FileBytes(file));
    EXPECT_EQ(text.find('Z'), std::string::npos);
    EXPECT_EQ(*Utility::ReadFile<Access>(file, {}), (Access{"t", {}, {}, {}}));
}

TEST_F(UtilityTest, ReadingAsAnotherRecordFails) {
    for (const Mode& m : AllModes()) {
        Utility::WriteFile(FullSample(), file, m.Layers(Key, IV));
        // The layers all match here, so the mismatch must be noticed in the record itself; the
        // binary form, for one, names its class as "Sample".
        EXPECT_THROW(Utility::ReadFile<Access>(file, m.Layers(Key, IV)), ObjectFileError) << m.Name();
    }
}

TEST_F(UtilityTest, ErrorsNameTheFile) {
    PutFile(file, BytesOf("not gzip"));
    try {
        Utility::ReadCompressedFile<Sample>(file, false);
        // Reached only if the read did not throw.
        FAIL() << "no error";
    } catch (const ObjectFileError& e) {
        // The message must tell which file failed and also which layer, here gzip.
        EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("gzip"), std::string::npos) << e.what();
    }
}

TEST_F(UtilityTest, RefusesFilesThatAreNotSmallRegularFiles) {
    std::filesystem::create_directory(file);
    EXPECT_THROW(Utility::ReadCompressedFile<Sample>(file, false), ObjectFileError);
    // The same path is used for each kind of file, and mkfifo fails if something is still there.
    std::filesystem::remove(file);

    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);  // opening must not wait for a writer
    EXPECT_THROW(Utility::ReadCompressedFile<Sample>(file, false), ObjectFileError);
    std::filesystem::remove(file);

    // One byte over the largest size that is read.
    PutFile(file, Bytes(Utility::MaxFileBytes + 1, ' '));
    EXPECT_THROW(Utility::ReadFile<Sample>(file, {}), ObjectFileError);
}

TEST_F(UtilityTest, ARecordTooLargeToReadBackIsNotWrittenAndTheOldFileStays) {
    // Compresses to a small file, but reading it back would pass the decompressed limit.
    Sample huge = FullSample();
    // Name alone takes up the whole limit, so the names and other members around it push the
    // encoded record over.
    huge.Name = std::string(Utility::MaxRecordBytes, 'x');
    for (const Mode& m : AllModes()) {
        SCOPED_TRACE(m.Name());
        Utility::WriteFile(FullSample(), file, m.Layers(Key, IV));
        // The size has to be checked before the old file is touched, since the lines below read it
        // back unchanged.
        EXPECT_THROW(Utility::WriteFile(huge, file, m.Layers(Key, IV)), ObjectFileError);
        const std::optional<Sample> read = Utility::ReadFile<Sample>(file, m.Layers(Key, IV));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, FullSample());
    }
}

TEST_F(UtilityTest, EncryptedModesNeedAValidKeyAndIV) {
    // The first cipher has an empty key and IV; the second has a valid key but an IV of 8 bytes
    // instead of 16.
    EXPECT_THROW(Utility::WriteFile(FullSample(), file, {.Compressed = true, .Cipher = Orvane::FileCipher{}}),
                 std::runtime_error);
    EXPECT_THROW(Utility::WriteFile(FullSample(), file, {.Cipher = Orvane::FileCipher{Key, Bytes(8, 0)}}),
                 std::runtime_error);
    // Neither the target nor a partly written temporary file may remain.
    EXPECT_TRUE(dir.Names().empty());
}

// Has a suite name of its own because gtest does not allow TEST and TEST_F in the same suite.
TEST(UtilitySwap, ExchangesTwoValues) {
    std::string a = "left", b = "right";
    Utility::Swap(a, b);
    EXPECT_EQ(a, "right");
    EXPECT_EQ(b, "left");
}

}  // namespace
