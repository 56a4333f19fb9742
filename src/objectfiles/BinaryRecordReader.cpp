/*
 * Turns CBOR bytes into a JSON tree and hands out its values under strict type and range checks.
 * Parse runs first: CheckWellFormed walks the raw bytes without recursion, and only then does the
 * library build the tree. The record templates in the header then call ExpectClass on each map and
 * the typed getters on member values. Rejected input surfaces as an ObjectFileError that says what
 * was wrong.
 */
#include "objectfiles/BinaryRecordReader.h"

#include <vector>

#include "objectfiles/BinaryRecordWriter.h"
#include "objectfiles/ObjectFileError.h"

namespace Orvane {

namespace {

using Tree = nlohmann::ordered_json;

[[noreturn]] void NotARecord(const std::string& why) { throw ObjectFileError("not a binary record: " + why); }

// Checks that data is exactly one well-formed CBOR item (RFC 8949) nested at most MaxDepth deep,
// without tags, walking it with an explicit stack. The library's reader recurses once per level
// and once per chunk of an indefinite-length string, so only a document that passes this check
// is handed to it: a deep or oddly chunked one would otherwise exhaust the stack.
void CheckWellFormed(const std::uint8_t* data, std::size_t size) {
    struct Level {
        std::uint64_t left = 0;   // items still to come in a definite-length container
        std::uint64_t count = 0;  // items so far in an indefinite-length one
        bool indefinite = false;
        bool map = false;
        int chunkMajor = -1;  // for an indefinite-length string: the major type its chunks must have
    };
    std::vector<Level> open;
    std::size_t pos = 0;
    bool done = false;
    // Credits a finished item to the container around it; with none open, the finished item was
    // the record itself.
    const auto itemDone = [&] {
        if (open.empty()) {
            done = true;
        } else if (open.back().indefinite) {
            ++open.back().count;
        } else {
            --open.back().left;
        }
    };
    const auto remaining = [&] { return static_cast<std::uint64_t>(size - pos); };

    while (!done) {
        // A full container is itself a finished item of its parent, so closing one can close the
        // next. This is tested before reading, since an empty container needs no further byte:
        // 0x81 0x80 closes the inner array, then the outer one, at the end of the data.
        if (!open.empty() && !open.back().indefinite && open.back().left == 0) {
            open.pop_back();
            itemDone();
            continue;
        }
        if (pos == size) NotARecord("the data ends inside an item");
        const std::uint8_t initial = data[pos++];
        // The top three bits are the major type, the low five the length code: 0x82 is major 4,
        // info 2, an array of two items.
        const int major = initial >> 5;
        const int info = initial & 0x1F;
        const bool inString = !open.empty() && open.back().chunkMajor >= 0;

        // 0xFF would otherwise read as major 7, info 31, so it must be caught before the switch,
        // where major 7 counts as a plain value.
        if (initial == 0xFF) {  // "break" closes an indefinite-length item
            if (open.empty() || !open.back().indefinite)
                NotARecord("a break outside an indefinite-length item");
            if (open.back().map && open.back().count % 2 != 0) NotARecord("a map key without a value");
            open.pop_back();
            itemDone();
            continue;
        }
        if (inString && (major != open.back().chunkMajor || info == 31))
            NotARecord("an indefinite-length string with a chunk that is not a string of its kind");

        std::uint64_t argument = 0;
        if (info < 24) {
            argument = static_cast<std::uint64_t>(info);
        } else if (info <= 27) {
            // Codes 24 to 27 mean 1, 2, 4 or 8 following bytes, highest first: 0x19 0x01 0xF4 has
            // info 25 and gives 1 * 256 + 244 = 500.
            const std::size_t bytes = std::size_t{1} << (info - 24);
            if (remaining() < bytes) NotARecord("the data ends inside an item");
            for (std::size_t i = 0; i < bytes; ++i) argument = (argument << 8) | data[pos++];
        } else if (info != 31) {
            NotARecord("a reserved item header");
        } else if (major == 0 || major == 1 || major == 6) {
            NotARecord("an indefinite length where none is allowed");
        }

        switch (major) {
            case 0:
            case 1:
            case 7:
                itemDone();
                break;
            case 2:
            case 3:
                if (info == 31) {
                    open.push_back({0, 0, true, false, major});
                } else {
                    // Compared in 64 bits before the cast, so a huge length can neither wrap pos
                    // nor be cut to a small one.
                    if (argument > remaining()) NotARecord("the data ends inside a string");
                    pos += static_cast<std::size_t>(argument);
                    itemDone();
                }
                break;
            case 4:
            case 5: {
                // A container is refused when MaxDepth levels are already open. A chunked string
                // skips this test but adds only one level, as its chunks cannot open another.
                if (static_cast<int>(open.size()) >= BinaryRecordReader::MaxDepth)
                    NotARecord("nested deeper than " + std::to_string(BinaryRecordReader::MaxDepth) +
                               " levels");
                const bool map = major == 5;
                if (info == 31) {
                    open.push_back({0, 0, true, map, -1});
                    break;
                }
                // Every item takes at least one byte, so a count beyond the data is a lie.
                if (argument > remaining() || (map && argument > remaining() / 2))
                    NotARecord("a container longer than the data");
                // A map of n pairs is 2n items: 0xA2 waits for 4. The half-size test above keeps
                // the doubling from overflowing.
                open.push_back({map ? argument * 2 : argument, 0, false, map, -1});
                break;
            }
            default:
                NotARecord("a tagged item");
        }
    }
    if (pos != size) NotARecord("bytes after the end of the record");
}

[[noreturn]] void WrongValue(std::string_view member, std::string_view expected) {
    throw ObjectFileError("binary record: member '" + std::string(member) + "' is not " +
                          std::string(expected));
}

}  // namespace

Tree BinaryRecordReader::Parse(const std::uint8_t* data, std::size_t size) {
    CheckWellFormed(data, size);
    // The library can still refuse a well-formed item, such as a map key that is not a string; the
    // catch turns that into an ObjectFileError too.
    try {
        return Tree::from_cbor(data, data + size, true, true, Tree::cbor_tag_handler_t::error);
    } catch (const nlohmann::json::exception& e) {
        NotARecord(e.what());
    }
}

void BinaryRecordReader::ExpectClass(const Tree& tree, std::string_view className) {
    if (!tree.is_object())
        throw ObjectFileError("binary record: expected a " + std::string(className) + " map");
    const auto found = tree.find(BinaryRecordWriter::ClassKey);
    if (found == tree.end() || !found->is_string())
        throw ObjectFileError("binary record: a map without its class name, expected " +
                              std::string(className));
    const std::string& name = found->get_ref<const std::string&>();
    if (name != className)
        throw ObjectFileError("binary record: holds a " + name.substr(0, 64) + ", not a " +
                              std::string(className));
}

long long BinaryRecordReader::Integer(const Tree& value, long long min, long long max,
                                      std::string_view member) {
    // The library holds non-negative CBOR integers as unsigned, so they are compared with max
    // before the cast, which could otherwise turn a huge one negative. For an 8-bit field 200
    // fails here against 127, and -129 fails below against -128. min is not tested here, so it
    // must not be above zero, nor max below it.
    if (value.is_number_unsigned()) {
        const auto number = value.get<Tree::number_unsigned_t>();
        if (number > static_cast<unsigned long long>(max)) WrongValue(member, "an integer in range");
        return static_cast<long long>(number);
    }
    if (!value.is_number_integer()) WrongValue(member, "an integer");
    const auto number = value.get<Tree::number_integer_t>();
    if (number < min || number > max) WrongValue(member, "an integer in range");
    return number;
}

unsigned long long BinaryRecordReader::Unsigned(const Tree& value, unsigned long long max,
                                                std::string_view member) {
    if (!value.is_number_unsigned()) WrongValue(member, "an unsigned integer");
    const auto number = value.get<Tree::number_unsigned_t>();
    if (number > max) WrongValue(member, "an integer in range");
    return number;
}

bool BinaryRecordReader::Boolean(const Tree& value, std::string_view member) {
    if (!value.is_boolean()) WrongValue(member, "true or false");
    return value.get<bool>();
}

std::string BinaryRecordReader::String(const Tree& value, std::string_view member) {
    if (!value.is_string()) WrongValue(member, "a string");
    return value.get<std::string>();
}

// Returns a reference into the tree, which must outlive the loop over it; Read keeps the tree in a
// local for that.
const Tree& BinaryRecordReader::Array(const Tree& value, std::string_view member) {
    if (!value.is_array()) WrongValue(member, "a list");
    return value;
}

}  // namespace Orvane
