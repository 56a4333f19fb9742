// Writes a record as the XML document of the object files, byte for byte the layout the
// platform's own XML serializer produces, so that either side reads the other's files:
//
//     EF BB BF <?xml version="1.0" encoding="utf-8"?>
//     <Scores xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
//     xmlns:xsd="http://www.w3.org/2001/XMLSchema">
//       <TopScores>
//         <SavedScore>
//           <Level>2</Level> ...
//
// Lines end in CR LF, children are indented two spaces a level, members come in declaration
// order, a null string is left out, and an element with no content is written as `<Name />`.
// Text is escaped (&, <, > and CR as a character reference, so it reads back unchanged).
// A string that is not valid UTF-8 or holds a character XML cannot carry throws ObjectFileError
// before anything is written anywhere.
#pragma once

#include <string>
#include <string_view>

#include "objectfiles/RecordFields.h"

namespace Orvane {

class XmlRecordWriter {
  public:
    static constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    static constexpr std::string_view Declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    static constexpr std::string_view NewLine = "\r\n";
    static constexpr std::string_view RootNamespaces =
        " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";

    // The whole document of record, mark and declaration included.
    template <Record T>
    static std::string Write(const T& record) {
        std::string out;
        out.reserve(256);
        out += ByteOrderMark;
        out += Declaration;
        out += NewLine;
        WriteRecord(out, T::ClassName, record, 0, RootNamespaces);
        return out;
    }

    // Appends text with the XML escapes; member names the field in the error message.
    static void AppendEscaped(std::string& out, std::string_view text, std::string_view member);

  private:
    static void StartLine(std::string& out, int depth);
    static void WriteTextElement(std::string& out, std::string_view name, std::string_view text, bool escape);

    template <Record R>
    static void WriteRecord(std::string& out, std::string_view name, const R& record, int depth,
                            std::string_view attributes = {}) {
        out += '<';
        out += name;
        out += attributes;
        out += '>';
        const std::size_t contentStart = out.size();
        Fields fields{out, depth + 1};
        VisitConstFields(record, fields);
        if (out.size() == contentStart) {
            out.pop_back();
            out += " />";
            return;
        }
        StartLine(out, depth);
        out += "</";
        out += name;
        out += '>';
    }

    // Writes each field it is shown as one child element.
    struct Fields {
        std::string& out;
        int depth;

        template <class F>
        void operator()(std::string_view name, const F& field) {
            if constexpr (std::same_as<F, bool>) {
                StartLine(out, depth);
                WriteTextElement(out, name, field ? "true" : "false", false);
            } else if constexpr (IntegerField<F>) {
                StartLine(out, depth);
                WriteTextElement(out, name, std::to_string(field), false);
            } else if constexpr (std::same_as<F, std::string>) {
                StartLine(out, depth);
                WriteTextElement(out, name, field, true);
            } else if constexpr (IsOptionalString<F>::value) {
                if (!field) return;  // null members are left out
                StartLine(out, depth);
                WriteTextElement(out, name, *field, true);
            } else if constexpr (RecordListField<F>) {
                using Item = typename RecordListItem<F>::Type;
                StartLine(out, depth);
                if (field.empty()) {
                    out += '<';
                    out += name;
                    out += " />";
                    return;
                }
                out += '<';
                out += name;
                out += '>';
                for (const Item& item : field) {
                    StartLine(out, depth + 1);
                    WriteRecord(out, Item::ClassName, item, depth + 1);
                }
                StartLine(out, depth);
                out += "</";
                out += name;
                out += '>';
            } else if constexpr (Record<F>) {
                StartLine(out, depth);
                WriteRecord(out, name, field, depth);
            } else {
                static_assert(sizeof(F) == 0, "this field type has no XML form");
            }
        }
    };
};

}  // namespace Orvane
