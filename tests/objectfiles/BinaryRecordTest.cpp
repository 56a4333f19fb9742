/*
 * Checks the binary record format, which is CBOR, from both sides. What the writer produces is
 * read back or parsed with nlohmann's ordered_json, and the reader is fed documents built by that
 * library or spelled out byte by byte. Records are compared whole with operator==, so one
 * comparison covers all their members. Input that does not hold the wanted record must end in
 * ObjectFileError.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TestRecords.h"
#include "objectfiles/BinaryRecordReader.h"
#include "objectfiles/BinaryRecordWriter.h"
#include "objectfiles/ObjectFileError.h"

using Orvane::BinaryRecordReader;
using Orvane::BinaryRecordWriter;
using Orvane::Bytes;
using Orvane::ObjectFileError;
using Tree = nlohmann::ordered_json;

namespace {

template <class T>
T ReadBytes(const Bytes& bytes) {
    return BinaryRecordReader::Read<T>(bytes.data(), bytes.size());
}

// Builds documents the writer would not produce, such as one with an unknown member or a value of
// the wrong type.
Bytes Cbor(const Tree& tree) { return Tree::to_cbor(tree); }

TEST(BinaryRecord, RoundTripsEveryFieldKind) {
    // The default Sample adds what the full one lacks: a null Note, an empty Rows and an empty
    // City.
    for (const Sample& s : {FullSample(), Sample{}})
        EXPECT_EQ(ReadBytes<Sample>(BinaryRecordWriter::Write(s)), s);
    // A null string and an empty one stay apart.
    const Access access{std::string(), std::nullopt, "12", std::nullopt};
    EXPECT_EQ(ReadBytes<Access>(BinaryRecordWriter::Write(access)), access);
}

TEST(BinaryRecord, DescribesClassesAndMembersByName) {
    const Tree tree = Tree::from_cbor(BinaryRecordWriter::Write(FullSample()));
    std::vector<std::string> keys;
    // ordered_json keeps the order of the document, so the list also pins the writer's order:
    // "$class" first, then the members as VisitFields names them.
    for (const auto& entry : tree.items()) keys.push_back(entry.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"$class", "Count", "Flag", "Name", "Note", "Big", "Small",
                                              "Rows", "Home"}));
    EXPECT_EQ(tree["$class"], "Sample");
    EXPECT_EQ(tree["Rows"][0]["$class"], "Row");
    EXPECT_EQ(tree["Rows"][0]["Score"], 300);
    EXPECT_EQ(tree["Home"]["$class"], "Place");
}

TEST(BinaryRecord, MembersMissingFromTheDocumentKeepTheirDefaults) {
    // Count is absent from the document and must stay 7, not become 0. The array under "Unknown"
    // has to be skipped as a whole.
    Sample expected;
    expected.Name = "only";
    EXPECT_EQ(ReadBytes<Sample>(Cbor({{"$class", "Sample"}, {"Name", "only"}, {"Unknown", {1, 2}}})),
              expected);
}

// 0xBF, 0x9F and 0x7F open a map, an array and a text without a length, and 0xFF closes the
// innermost open one. The two text chunks must be joined to "Sample" before the class name is
// compared.
TEST(BinaryRecord, ReadsIndefiniteLengthItemsFromOtherCborWriters) {
    // {_ "$class": (_ "Sam" "ple"), "Rows": [_ ], "Count": 3}
    const Bytes bytes = {0xBF, 0x66, '$',  'c',  'l', 'a', 's',  's',  0x7F, 0x63, 'S',
                         'a',  'm',  0x63, 'p',  'l', 'e', 0xFF, 0x64, 'R',  'o',  'w',
                         's',  0x9F, 0xFF, 0x65, 'C', 'o', 'u',  'n',  't',  0x03, 0xFF};
    Sample expected;
    expected.Count = 3;
    EXPECT_EQ(ReadBytes<Sample>(bytes), expected);
}

TEST(BinaryRecord, RejectsBytesThatDoNotHoldTheRecord) {
    const Bytes good = BinaryRecordWriter::Write(FullSample());
    Bytes truncated(good.begin(), good.end() - 1);
    Bytes trailing = good;
    trailing.push_back(0x00);
    Bytes deep(100000, 0x81);  // an array holding an array holding ... far past any record
    // The innermost item is the integer 0, so the data does not end early.
    deep.push_back(0x00);
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // 2147483648 is one more than the int Count can hold. The array header announces 2^63 - 1
    // items with one byte behind it, and the string header 2^64 - 1 bytes with none, so a length
    // has to be compared with the bytes left before it is used to reserve memory or move a
    // position.
    const Case cases[] = {
        {"empty", {}},
        {"xml", Bytes{'<', 'S', '/', '>'}},
        {"truncated", truncated},
        {"trailing bytes", trailing},
        {"deep nesting", deep},
        {"not a map", Cbor(Tree::array({1, 2}))},
        {"no class name", Cbor({{"Count", 1}})},
        {"another class", Cbor({{"$class", "Scores"}, {"Count", 1}})},
        {"another class inside", Cbor({{"$class", "Sample"}, {"Rows", {{{"$class", "Wall"}}}}})},
        {"text for a number", Cbor({{"$class", "Sample"}, {"Count", "1"}})},
        {"fraction for a number", Cbor({{"$class", "Sample"}, {"Count", 1.5}})},
        {"too large for 32 bits", Cbor({{"$class", "Sample"}, {"Count", 2147483648LL}})},
        {"negative unsigned", Cbor({{"$class", "Sample"}, {"Small", -1}})},
        {"number for a string", Cbor({{"$class", "Sample"}, {"Name", 3}})},
        {"null for a string", Cbor({{"$class", "Sample"}, {"Name", nullptr}})},
        {"map for a list", Cbor({{"$class", "Sample"}, {"Rows", {{"$class", "Row"}}}})},
        {"number for a flag", Cbor({{"$class", "Sample"}, {"Flag", 1}})},
        {"tagged value", Bytes{0xC1, 0x00}},
        {"nested indefinite byte strings", Bytes(1000000, 0x5F)},
        {"nested indefinite text strings", Bytes(1000000, 0x7F)},
        {"indefinite text with a byte chunk", Bytes{0x7F, 0x41, 'a', 0xFF}},
        {"break outside a container", Bytes{0xFF}},
        {"indefinite map with a key alone", Bytes{0xBF, 0x61, 'k', 0xFF}},
        {"reserved header", Bytes{0x1C}},
        {"indefinite integer", Bytes{0x1F}},
        {"array longer than the data", Bytes{0x9B, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}},
        {"string longer than the data", Bytes{0x7B, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        // The cases share one exception type, so the trace is what tells a failing one apart.
        SCOPED_TRACE(c.name);
        EXPECT_THROW(ReadBytes<Sample>(c.bytes), ObjectFileError);
    }
}

}  // namespace
