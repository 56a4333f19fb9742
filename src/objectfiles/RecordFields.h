// How a record describes itself to the object-file serializers.
//
// A record is a default-constructible class with a class name and one field visitor; the XML
// writer, the XML reader and both binary serializers all walk that single declaration, in
// declaration order:
//
//     struct SavedScore {
//         static constexpr std::string_view ClassName = "SavedScore";
//         int Level = 0;
//         int Score = 0;
//         template <class V> void VisitFields(V& v) { v("Level", Level); v("Score", Score); }
//     };
//
// Field types the serializers understand: integers, bool, std::string, std::optional<std::string>
// (empty means null: left out of the XML), a nested record, and std::vector of a record.
// The reader fills only the fields it finds, so a missing member keeps its constructor value.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Orvane {

namespace RecordDetail {
// Accepts any field; only used to check that a type declares VisitFields.
struct AnyFieldVisitor {
    template <class F>
    void operator()(std::string_view, F&) {}
};
}  // namespace RecordDetail

template <class T>
concept Record = std::default_initializable<T> &&
    requires(T& record, RecordDetail::AnyFieldVisitor& visitor) {
    { T::ClassName } -> std::convertible_to<std::string_view>;
    record.VisitFields(visitor);
};

template <class T>
struct IsOptionalString : std::false_type {};
template <>
struct IsOptionalString<std::optional<std::string>> : std::true_type {};

template <class T>
struct RecordListItem {
    using Type = void;
};
template <Record T>
struct RecordListItem<std::vector<T>> {
    using Type = T;
};

template <class F>
concept IntegerField = std::integral<F> && !std::same_as<F, bool> && !std::same_as<F, char>;

template <class F>
concept RecordListField = !std::is_void_v<typename RecordListItem<F>::Type>;

// The writers only read fields. Each record declares VisitFields once, non-const, for the reader
// to fill; the writers reach it through this one cast and never change a field.
template <Record T, class V>
void VisitConstFields(const T& record, V& visitor) {
    const_cast<T&>(record).VisitFields(visitor);
}

}  // namespace Orvane
