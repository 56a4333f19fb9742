// Writes a record in the binary mode of the object files: one self-describing CBOR document.
// Each record is a map whose first entry "$class" names its class, followed by one entry per
// member in declaration order; a list is an array of such maps and a null string is CBOR null.
// Only BinaryRecordReader reads it back.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "objectfiles/RecordFields.h"
#include "objectfiles/text/Bytes.h"

namespace Orvane {

class BinaryRecordWriter {
  public:
    static constexpr const char* ClassKey = "$class";

    // The CBOR document of record.
    template <Record T>
    static Bytes Write(const T& record) {
        return nlohmann::ordered_json::to_cbor(ToTree(record));
    }

  private:
    template <Record R>
    static nlohmann::ordered_json ToTree(const R& record) {
        nlohmann::ordered_json tree = nlohmann::ordered_json::object();
        tree[ClassKey] = std::string(R::ClassName);
        Fields fields{tree};
        VisitConstFields(record, fields);
        return tree;
    }

    // Adds each field it is shown as one entry of the record's map.
    struct Fields {
        nlohmann::ordered_json& tree;

        template <class F>
        void operator()(std::string_view name, const F& field) {
            nlohmann::ordered_json& entry = tree[std::string(name)];
            if constexpr (std::same_as<F, bool> || IntegerField<F> || std::same_as<F, std::string>) {
                entry = field;
            } else if constexpr (IsOptionalString<F>::value) {
                if (field) entry = *field;  // else stays null
            } else if constexpr (RecordListField<F>) {
                entry = nlohmann::ordered_json::array();
                for (const auto& item : field) entry.push_back(ToTree(item));
            } else if constexpr (Record<F>) {
                entry = ToTree(field);
            } else {
                static_assert(sizeof(F) == 0, "this field type has no binary form");
            }
        }
    };
};

}  // namespace Orvane
