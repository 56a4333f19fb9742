// Records for the object-file tests: one of every field kind, and a small row list.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A record offers a ClassName and a VisitFields that passes each member with its stored name to a
// visitor. Members go by reference, so a visitor can fill them as well as read them.
struct Row {
    // Stored as "$class" in the binary form and checked on reading, so changing it makes existing
    // files unreadable.
    static constexpr std::string_view ClassName = "Row";
    int Level = 0;
    int Score = 0;
    template <class V>
    void VisitFields(V& v) {
        // The order of these calls is the order of the members in a binary document.
        v("Level", Level);
        v("Score", Score);
    }
    // Takes in new members by itself, but VisitFields does not: a member missing there is not
    // stored.
    bool operator==(const Row&) const = default;
};

// Held directly as a member of Sample, while Row appears in a list.
struct Place {
    static constexpr std::string_view ClassName = "Place";
    std::string City;
    template <class V>
    void VisitFields(V& v) {
        v("City", City);
    }
    bool operator==(const Place&) const = default;
};

struct Sample {
    static constexpr std::string_view ClassName = "Sample";
    int Count = 7;  // not zero, so a member missing from a file shows it keeps this
    bool Flag = false;
    std::string Name = "unnamed";
    // Null and an empty string are different values and must stay so in a file.
    std::optional<std::string> Note;
    std::int64_t Big = 0;
    std::uint16_t Small = 0;
    std::vector<Row> Rows;
    Place Home;
    template <class V>
    void VisitFields(V& v) {
        v("Count", Count);
        v("Flag", Flag);
        v("Name", Name);
        v("Note", Note);
        v("Big", Big);
        v("Small", Small);
        v("Rows", Rows);
        v("Home", Home);
    }
    bool operator==(const Sample&) const = default;
};

// Like the stored Twitter access record: four strings, each possibly null.
struct Access {
    static constexpr std::string_view ClassName = "Access";
    std::optional<std::string> Token;
    std::optional<std::string> TokenSecret;
    std::optional<std::string> UserId;
    std::optional<std::string> ScreenName;
    template <class V>
    void VisitFields(V& v) {
        v("Token", Token);
        v("TokenSecret", TokenSecret);
        v("UserId", UserId);
        v("ScreenName", ScreenName);
    }
    bool operator==(const Access&) const = default;
};

// A record without members, so its visitor is never called.
struct Empty {
    static constexpr std::string_view ClassName = "Empty";
    template <class V>
    void VisitFields(V&) {}
    bool operator==(const Empty&) const = default;
};

// Each member differs from its default, so one lost on the way to a file or back shows up in a
// comparison.
inline Sample FullSample() {
    Sample s;
    s.Count = -42;
    s.Flag = true;
    // Holds the characters that have a special meaning in XML.
    s.Name = "Tacos & <walls> \"quoted\" 'single'";
    s.Note = "caf\xC3\xA9 \xF0\x9F\x8C\xAE";
    // Below -2147483648, so it does not survive a detour through 32 bits.
    s.Big = -9000000000LL;
    s.Small = 65535;
    s.Rows = {{2, 300}, {1, 50}};
    s.Home.City = "Oaxaca";
    return s;
}

// A fresh directory under the system's temporary directory, removed with everything in it.
class TemporaryDirectory {
  public:
    TemporaryDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zandoro-test-XXXXXX").string();
        // mkdtemp writes the final name over the X's in pattern, which is why it needs a writable
        // buffer.
        Path_ = ::mkdtemp(pattern.data());
    }
    ~TemporaryDirectory() {
        // With an error code remove_all does not throw for a file system error, which must not
        // leave a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(Path_, ignored);
    }
    // Only joins the path; nothing is created, and the name may contain folders.
    std::string File(std::string_view name) const { return (Path_ / name).string(); }
    const std::filesystem::path& Path() const { return Path_; }
    // The names of everything in the directory.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // Lists one level only, in no particular order.
        for (const auto& entry : std::filesystem::directory_iterator(Path_))
            names.push_back(entry.path().filename().string());
        return names;
    }

  private:
    std::filesystem::path Path_;
};
