/*
 * Builds the text-level pieces of the XML document for the templates in the header. Fields calls
 * StartLine and then WriteTextElement, which sends strings through AppendEscaped and copies
 * numbers and bools as they are. They all append to the one string Write owns, so an exception
 * midway discards the partial document with it.
 */
#include "objectfiles/XmlRecordWriter.h"

#include "objectfiles/ObjectFileError.h"
#include "objectfiles/text/Utf8.h"

namespace Orvane {

void XmlRecordWriter::AppendEscaped(std::string& out, std::string_view text, std::string_view member) {
    if (!Utf8::IsValid(text))
        throw ObjectFileError("member '" + std::string(member) + "' is not valid UTF-8 text");
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t c = Utf8::Next(text, pos);
        if (!Utf8::IsXmlCharacter(c))
            throw ObjectFileError("member '" + std::string(member) + "' holds a character XML cannot carry");
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\r':
                out += "&#xD;";
                break;  // a bare CR would come back as LF
            default:
                // pos now stands after the character, so the slice copies its whole UTF-8
                // sequence, one to four bytes.
                out.append(text.substr(start, pos - start));
        }
    }
}

void XmlRecordWriter::StartLine(std::string& out, int depth) {
    out += NewLine;
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

void XmlRecordWriter::WriteTextElement(std::string& out, std::string_view name, std::string_view text,
                                       bool escape) {
    out += '<';
    out += name;
    // An empty string still gets an element, while a null optional gets none, so the two stay
    // distinct on reading.
    if (text.empty()) {
        out += " />";
        return;
    }
    out += '>';
    if (escape)
        AppendEscaped(out, text, name);
    else
        out += text;
    out += "</";
    out += name;
    out += '>';
}

}  // namespace Orvane
