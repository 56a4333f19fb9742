// Reads a record from the XML document of the object files, as tolerantly as other writers need:
// with or without the byte-order mark or the encoding attribute, UTF-16 with its mark, the
// namespace declarations in any order, LF or CR LF line breaks, any whitespace between elements.
// Members are matched by element name in any order; unknown elements are skipped, members not in
// the document keep their constructor values. The root element must be named after the record's
// class. Anything else throws ObjectFileError and yields no record, never a half-filled one:
// malformed XML, a wrong root, a value that is not a number of the field's range, text that XML
// forbids.
#pragma once

#include <cstdint>
#include <limits>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "objectfiles/RecordFields.h"

namespace Orvane {

class XmlRecordReader {
  public:
    // The record held by the document in data[0, size).
    template <Record T>
    static T Read(const std::uint8_t* data, std::size_t size) {
        pugi::xml_document document;
        const pugi::xml_node root = ParseRoot(document, data, size, T::ClassName);
        T record;
        ReadRecord(root, record);
        return record;
    }

    // The integer in text (XML whitespace around it, an optional sign), within [min, max].
    static long long ParseInteger(std::string_view text, long long min, long long max,
                                  std::string_view member);
    // Like ParseInteger for fields too wide for long long.
    static unsigned long long ParseUnsigned(std::string_view text, unsigned long long max,
                                            std::string_view member);
    // "true", "false", "1" or "0", with XML whitespace around it.
    static bool ParseBool(std::string_view text, std::string_view member);

  private:
    static pugi::xml_node ParseRoot(pugi::xml_document& document, const std::uint8_t* data, std::size_t size,
                                    std::string_view className);
    // The character data directly inside element, checked to be text XML allows.
    static std::string Text(pugi::xml_node element);

    template <Record R>
    static void ReadRecord(pugi::xml_node element, R& record) {
        Fields fields{element};
        record.VisitFields(fields);
    }

    // Fills each field it is shown from the last child element of that name.
    struct Fields {
        pugi::xml_node element;

        template <class F>
        void operator()(std::string_view name, F& field) {
            pugi::xml_node child;
            for (pugi::xml_node node = element.first_child(); node; node = node.next_sibling())
                if (node.type() == pugi::node_element && name == node.name()) child = node;
            if (!child) return;

            if constexpr (std::same_as<F, bool>) {
                field = ParseBool(Text(child), name);
            } else if constexpr (IntegerField<F> && std::is_signed_v<F>) {
                field = static_cast<F>(ParseInteger(Text(child), std::numeric_limits<F>::min(),
                                                    std::numeric_limits<F>::max(), name));
            } else if constexpr (IntegerField<F>) {
                field = static_cast<F>(ParseUnsigned(Text(child), std::numeric_limits<F>::max(), name));
            } else if constexpr (std::same_as<F, std::string>) {
                field = Text(child);
            } else if constexpr (IsOptionalString<F>::value) {
                field = Text(child);
            } else if constexpr (RecordListField<F>) {
                using Item = typename RecordListItem<F>::Type;
                F items;
                for (pugi::xml_node node = child.first_child(); node; node = node.next_sibling()) {
                    if (node.type() != pugi::node_element || Item::ClassName != std::string_view(node.name()))
                        continue;
                    Item item;
                    ReadRecord(node, item);
                    items.push_back(std::move(item));
                }
                field = std::move(items);
            } else if constexpr (Record<F>) {
                F nested;
                ReadRecord(child, nested);
                field = std::move(nested);
            } else {
                static_assert(sizeof(F) == 0, "this field type has no XML form");
            }
        }
    };
};

}  // namespace Orvane
