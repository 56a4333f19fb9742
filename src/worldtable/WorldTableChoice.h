// WorldTableChoice: what the player said about the world table: whether they were asked, whether
// their runs go to it, and the name they go under. Kept in WorldTable.dat in the data directory
// as Daily.dat is (gzip-compressed XML through the object files, atomic, mode 0600). Like the
// score table it never stops the game: an unreadable file counts as never asked, and a failed
// save is logged and ignored.
#pragma once

#include <string>
#include <string_view>

class WorldTableChoice {
  public:
    static constexpr std::string_view ClassName = "WorldTableChoice";

    bool Asked = false;  // the question has been answered (or the toggle used)
    bool On = false;     // finished runs are sent
    std::string Name;    // empty until chosen

    template <class V>
    void VisitFields(V& v) {
        v("Asked", Asked);
        v("On", On);
        v("Name", Name);
    }

    // The stored choice; never asked when none is stored or it cannot be read.
    static WorldTableChoice Load();
    // Replaces the stored choice; false (logged) when it could not be written.
    static bool Save(const WorldTableChoice& choice);
};
