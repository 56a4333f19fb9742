/*
 * Parses CBOR bytes into a JSON tree and checks the tree's values before they are used. Parse
 * passes the parser's events to TreeBuilder, whose stack of open containers decides where a value
 * lands; a callback that returns false stops the parse. ExpectClass checks that a map carries the
 * right class name, and the functions after it check one value's type, and for integers the range,
 * throwing an ObjectFileError that names the member.
 */
#include "orvane/BinaryRecordReader.h"

#include <vector>

#include "orvane/BinaryRecordWriter.h"
#include "orvane/ObjectFileError.h"

namespace Orvane {

namespace {

using Tree = nlohmann::ordered_json;

// Builds the tree of a CBOR document like the library's own builder, but refuses nesting past
// MaxDepth: the parser recurses once per level, so a deep document would exhaust the stack.
class TreeBuilder {
public:
    Tree root;
    // Set by the callback that stops the parse, and put into the exception Parse throws.
    std::string error;

    bool null() { return Add(nullptr); }
    bool boolean(bool value) { return Add(value); }
    bool number_integer(Tree::number_integer_t value) { return Add(value); }
    bool number_unsigned(Tree::number_unsigned_t value) { return Add(value); }
    bool number_float(Tree::number_float_t value, const Tree::string_t&) { return Add(value); }
    bool string(Tree::string_t& value) { return Add(std::move(value)); }
    bool binary(Tree::binary_t& value) { return Add(Tree::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(Tree::object()); }
    bool key(Tree::string_t& name) {
        // Finds the entry or adds a null one, so the later value of a repeated key wins. The
        // pointer holds until that value arrives, because nothing else is added to this map in
        // between.
        pendingValue_ = &(*open_.back())[name];
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Tree::array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& reason) {
        error = reason.what();
        return false;
    }

private:
    // Places value in the open container (or as the root); returns where it landed.
    template <class V>
    Tree* Place(V&& value) {
        if (open_.empty()) {
            root = Tree(std::forward<V>(value));
            return &root;
        }
        Tree& parent = *open_.back();
        if (parent.is_array()) {
            // Growing the array may move its elements, but none of them is open: parent is the
            // innermost open container, so no pointer in open_ is left dangling.
            parent.push_back(Tree(std::forward<V>(value)));
            return &parent.back();
        }
        *pendingValue_ = Tree(std::forward<V>(value));
        return pendingValue_;
    }
    template <class V>
    bool Add(V&& value) {
        Place(std::forward<V>(value));
        return true;
    }
    bool Open(Tree container) {
        // Tested before the container is added: MaxDepth nested containers are accepted and one
        // more is refused.
        if (static_cast<int>(open_.size()) >= BinaryRecordReader::MaxDepth) {
            error = "nested deeper than " + std::to_string(BinaryRecordReader::MaxDepth) + " levels";
            return false;
        }
        open_.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    std::vector<Tree*> open_;       // the containers still open, outermost first
    Tree* pendingValue_ = nullptr;  // the map entry the next value fills
};

// Never returns, so code after a failed check cannot run with a value of the wrong type.
[[noreturn]] void WrongValue(std::string_view member, std::string_view expected) {
    throw ObjectFileError("binary record: member '" + std::string(member) + "' is not " +
                          std::string(expected));
}

}  // namespace

Tree BinaryRecordReader::Parse(const std::uint8_t* data, std::size_t size) {
    TreeBuilder builder;
    bool complete = false;
    try {
        // The last argument makes the parse strict: bytes left over after the CBOR item are an
        // error.
        complete = Tree::sax_parse(data, data + size, &builder, nlohmann::json::input_format_t::cbor, true);
    } catch (const nlohmann::json::exception& e) {
        throw ObjectFileError(std::string("not a binary record: ") + e.what());
    }
    if (!complete)
        throw ObjectFileError("not a binary record: " +
                              (builder.error.empty() ? "damaged data" : builder.error));
    // The move is written out because root is a member, which a plain return would copy.
    return std::move(builder.root);
}

void BinaryRecordReader::ExpectClass(const Tree& tree, std::string_view className) {
    if (!tree.is_object())
        throw ObjectFileError("binary record: expected a " + std::string(className) + " map");
    const auto found = tree.find(BinaryRecordWriter::ClassKey);
    if (found == tree.end() || !found->is_string())
        throw ObjectFileError("binary record: a map without its class name, expected " +
                              std::string(className));
    const std::string& name = found->get_ref<const std::string&>();
    // The name comes from the file and may be of any length, so the message quotes at most 64
    // bytes of it.
    if (name != className)
        throw ObjectFileError("binary record: holds a " + name.substr(0, 64) + ", not a " +
                              std::string(className));
}

long long BinaryRecordReader::Integer(const Tree& value, long long min, long long max,
                                      std::string_view member) {
    // Must come first, since is_number_integer is also true for unsigned numbers. Comparing as
    // unsigned refuses 2^63 and above before the cast could make them negative. It needs a max of
    // zero or more, as a negative one would turn into a huge limit.
    if (value.is_number_unsigned()) {
        const auto number = value.get<Tree::number_unsigned_t>();
        if (number > static_cast<unsigned long long>(max)) WrongValue(member, "an integer in range");
        return static_cast<long long>(number);
    }
    if (!value.is_number_integer()) WrongValue(member, "an integer");
    const auto number = value.get<Tree::number_integer_t>();
    // Negative numbers arrive here: with min -128, -128 passes and -129 throws.
    if (number < min || number > max) WrongValue(member, "an integer in range");
    return number;
}

unsigned long long BinaryRecordReader::Unsigned(const Tree& value, unsigned long long max,
                                                std::string_view member) {
    // A negative number from the parser is stored as signed, so it fails here on its type, before
    // the range test.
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

// Returns the node it was given, not a copy, so the result lives only as long as the tree.
const Tree& BinaryRecordReader::Array(const Tree& value, std::string_view member) {
    if (!value.is_array()) WrongValue(member, "a list");
    return value;
}

}  // namespace Orvane
