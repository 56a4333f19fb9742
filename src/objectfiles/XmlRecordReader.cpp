/*
 * Loads the XML document with pugixml, checks its shape and turns the text of elements into
 * checked values. Read calls ParseRoot once and then lets Fields walk the record; for a plain
 * value, Fields takes the character data of the matching element from Text and passes numbers and
 * bools on to a Parse function. Faults found here are thrown as ObjectFileError before Read can
 * return, so the caller gets a complete record or none.
 */
#include "objectfiles/XmlRecordReader.h"

#include <charconv>

#include "objectfiles/ObjectFileError.h"
#include "objectfiles/text/Utf8.h"

namespace Orvane {

namespace {

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsXmlSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsXmlSpace(text.back())) text.remove_suffix(1);
    return text;
}

[[noreturn]] void NotANumber(std::string_view text, std::string_view member, std::string_view what) {
    // Quote at most a short piece of the value: it may be long, and it is only there to help.
    std::string shown(text.substr(0, 32));
    throw ObjectFileError("member '" + std::string(member) + "': '" + shown + "' is not " +
                          std::string(what));
}

}  // namespace

long long XmlRecordReader::ParseInteger(std::string_view text, long long min, long long max,
                                        std::string_view member) {
    std::string_view digits = Trim(text);
    // std::from_chars takes a minus but no leading plus, so the plus is dropped by hand.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // On overflow from_chars still moves end past the digits and leaves value at 0. So
    // 99999999999999999999 passes this test and is refused by the error code below, while 12x
    // stops at the x and fails here.
    if (digits.empty() || error == std::errc::invalid_argument || end != digits.data() + digits.size() ||
        (digits.front() == '-' && digits.size() == 1))
        NotANumber(text, member, "an integer");
    // For an 8-bit signed field the bounds are -128 and 127, so 200 parses but is refused before
    // Fields narrows it.
    if (error == std::errc::result_out_of_range || value < min || value > max)
        NotANumber(text, member, "an integer in range");
    return value;
}

unsigned long long XmlRecordReader::ParseUnsigned(std::string_view text, unsigned long long max,
                                                  std::string_view member) {
    std::string_view digits = Trim(text);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    unsigned long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars accepts no minus for an unsigned type, so -1 ends here instead of wrapping to a
    // huge value.
    if (digits.empty() || error == std::errc::invalid_argument || end != digits.data() + digits.size())
        NotANumber(text, member, "an unsigned integer");
    if (error == std::errc::result_out_of_range || value > max)
        NotANumber(text, member, "an integer in range");
    return value;
}

bool XmlRecordReader::ParseBool(std::string_view text, std::string_view member) {
    const std::string_view word = Trim(text);
    if (word == "true" || word == "1") return true;
    if (word == "false" || word == "0") return false;
    NotANumber(text, member, "true or false");
}

// The node returned is a handle into document, so document must outlive it; Read keeps both until
// the record is filled.
pugi::xml_node XmlRecordReader::ParseRoot(pugi::xml_document& document, const std::uint8_t* data,
                                          std::size_t size, std::string_view className) {
    // parse_ws_pcdata_single keeps a string member that is only spaces; parse_eol turns CR LF into
    // LF as XML requires; parse_fragment keeps stray text and extra roots so they can be refused
    // below. pugixml expands no external entities.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_fragment;
    const pugi::xml_parse_result result = document.load_buffer(data, size, options, pugi::encoding_auto);
    if (!result)
        throw ObjectFileError(std::string("not well-formed XML: ") + result.description() + " at offset " +
                              std::to_string(result.offset));
    pugi::xml_node root;
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
        if ((node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) &&
            !Trim(node.value()).empty())
            throw ObjectFileError("not well-formed XML: text outside the root element");
        if (node.type() != pugi::node_element) continue;
        if (root) throw ObjectFileError("not well-formed XML: more than one root element");
        root = node;
    }
    // With parse_fragment, pugixml loads input that has no element without an error, so that case
    // needs its own test.
    if (!root) throw ObjectFileError("not well-formed XML: no root element");
    if (className != std::string_view(root.name()))
        throw ObjectFileError("the root element is <" + std::string(root.name()).substr(0, 64) + ">, not <" +
                              std::string(className) + ">");
    return root;
}

// Joins the direct text and CDATA pieces and passes over child elements: the text 1, a child
// element, then the text 2 gives 12.
std::string XmlRecordReader::Text(pugi::xml_node element) {
    std::string text;
    for (pugi::xml_node node = element.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
    if (!Utf8::IsValid(text))
        throw ObjectFileError("member '" + std::string(element.name()) + "' is not valid UTF-8 text");
    // References are already decoded here, so a forbidden character written as a numeric reference
    // is caught as well.
    std::size_t pos = 0;
    while (pos < text.size())
        if (!Utf8::IsXmlCharacter(Utf8::Next(text, pos)))
            throw ObjectFileError("member '" + std::string(element.name()) +
                                  "' holds a character XML forbids");
    return text;
}

}  // namespace Orvane
