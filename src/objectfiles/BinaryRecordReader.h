// Reads a record written by BinaryRecordWriter. The document must be one complete CBOR map whose
// "$class" names the requested record (and each nested map its own class); members are found by
// name, unknown ones skipped, missing ones keep their constructor values. Anything else throws
// ObjectFileError and yields no record: bytes that are not CBOR, trailing bytes, nesting deeper
// than MaxDepth, tags, another class, a value of the wrong type or range.
#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "objectfiles/RecordFields.h"

namespace Orvane {

class BinaryRecordReader {
  public:
    static constexpr int MaxDepth = 64;  // the game's records nest three deep

    // The record held by the CBOR document in data[0, size).
    template <Record T>
    static T Read(const std::uint8_t* data, std::size_t size) {
        const nlohmann::ordered_json tree = Parse(data, size);
        T record;
        ReadRecord(tree, record);
        return record;
    }

  private:
    static nlohmann::ordered_json Parse(const std::uint8_t* data, std::size_t size);
    static void ExpectClass(const nlohmann::ordered_json& tree, std::string_view className);
    static long long Integer(const nlohmann::ordered_json& value, long long min, long long max,
                             std::string_view member);
    static unsigned long long Unsigned(const nlohmann::ordered_json& value, unsigned long long max,
                                       std::string_view member);
    static bool Boolean(const nlohmann::ordered_json& value, std::string_view member);
    static std::string String(const nlohmann::ordered_json& value, std::string_view member);
    static const nlohmann::ordered_json& Array(const nlohmann::ordered_json& value, std::string_view member);

    template <Record R>
    static void ReadRecord(const nlohmann::ordered_json& tree, R& record) {
        ExpectClass(tree, R::ClassName);
        Fields fields{tree};
        record.VisitFields(fields);
    }

    // Fills each field it is shown from the map entry of that name.
    struct Fields {
        const nlohmann::ordered_json& tree;

        template <class F>
        void operator()(std::string_view name, F& field) {
            const auto found = tree.find(std::string(name));
            if (found == tree.end()) return;
            const nlohmann::ordered_json& value = *found;
            if constexpr (std::same_as<F, bool>) {
                field = Boolean(value, name);
            } else if constexpr (IntegerField<F> && std::is_signed_v<F>) {
                field = static_cast<F>(
                    Integer(value, std::numeric_limits<F>::min(), std::numeric_limits<F>::max(), name));
            } else if constexpr (IntegerField<F>) {
                field = static_cast<F>(Unsigned(value, std::numeric_limits<F>::max(), name));
            } else if constexpr (std::same_as<F, std::string>) {
                field = String(value, name);
            } else if constexpr (IsOptionalString<F>::value) {
                if (value.is_null())
                    field.reset();
                else
                    field = String(value, name);
            } else if constexpr (RecordListField<F>) {
                using Item = typename RecordListItem<F>::Type;
                F items;
                for (const nlohmann::ordered_json& element : Array(value, name)) {
                    Item item;
                    ReadRecord(element, item);
                    items.push_back(std::move(item));
                }
                field = std::move(items);
            } else if constexpr (Record<F>) {
                F nested;
                ReadRecord(value, nested);
                field = std::move(nested);
            } else {
                static_assert(sizeof(F) == 0, "this field type has no binary form");
            }
        }
    };
};

}  // namespace Orvane
