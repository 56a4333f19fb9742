/*
 * Checks the CBOR form of a record using nlohmann's ordered_json as the second party. What
 * BinaryRecordWriter produces is decoded into a tree to inspect its keys and class names, and
 * trees built by hand pass through Cbor into BinaryRecordReader to see what it takes. Damaged,
 * foreign or wrongly typed input must end in ObjectFileError.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TestRecords.h"
#include "orvane/BinaryRecordReader.h"
#include "orvane/BinaryRecordWriter.h"
#include "orvane/ObjectFileError.h"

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

Bytes Cbor(const Tree& tree) { return Tree::to_cbor(tree); }

TEST(BinaryRecord, RoundTripsEveryFieldKind) {
    for (const Sample& s : {FullSample(), Sample{}})
        EXPECT_EQ(ReadBytes<Sample>(BinaryRecordWriter::Write(s)), s);
    // A null string and an empty one stay apart.
    const Access access{std::string(), std::nullopt, "12", std::nullopt};
    EXPECT_EQ(ReadBytes<Access>(BinaryRecordWriter::Write(access)), access);
}

TEST(BinaryRecord, DescribesClassesAndMembersByName) {
    const Tree tree = Tree::from_cbor(BinaryRecordWriter::Write(FullSample()));
    std::vector<std::string> keys;
    // ordered_json keeps keys in document order, so this compares the order of writing as well as
    // the names.
    for (const auto& entry : tree.items()) keys.push_back(entry.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"$class", "Count", "Flag", "Name", "Note", "Big", "Small",
                                              "Rows", "Home"}));
    EXPECT_EQ(tree["$class"], "Sample");
    EXPECT_EQ(tree["Rows"][0]["$class"], "Row");
    EXPECT_EQ(tree["Rows"][0]["Score"], 300);
    // "$class" holds the name of the type, Place, not that of the member, Home.
    EXPECT_EQ(tree["Home"]["$class"], "Place");
}

TEST(BinaryRecord, MembersMissingFromTheDocumentKeepTheirDefaults) {
    Sample expected;
    expected.Name = "only";
    // The unknown member holds a list, so the reader has to step over a nested value, not just a
    // scalar.
    EXPECT_EQ(ReadBytes<Sample>(Cbor({{"$class", "Sample"}, {"Name", "only"}, {"Unknown", {1, 2}}})),
              expected);
}

TEST(BinaryRecord, RejectsBytesThatDoNotHoldTheRecord) {
    const Bytes good = BinaryRecordWriter::Write(FullSample());
    Bytes truncated(good.begin(), good.end() - 1);
    Bytes trailing = good;
    // 0x00 is a complete CBOR value, the integer 0, so the extra byte is well formed in itself and
    // just does not belong there.
    trailing.push_back(0x00);
    // 0x81 opens an array of one element. A reader that recursed without a depth limit could run
    // out of stack here.
    Bytes deep(100000, 0x81);  // an array holding an array holding ... far past any record
    deep.push_back(0x00);
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // Types are stricter than in the XML form: there 1 is accepted for a flag and digits are text
    // anyway, while here a flag must be a boolean and a number must be an integer. 0xC1 is a tag
    // placed before the value 0.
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(ReadBytes<Sample>(c.bytes), ObjectFileError);
    }
}

}  // namespace
