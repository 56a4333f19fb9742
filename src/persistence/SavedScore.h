// One row of the score table: the level a run reached and its points. Rows rank by score, then
// by level; a plain record, so both object-file modes store it.
#pragma once

#include <string_view>

class SavedScore {
  public:
    static constexpr std::string_view ClassName = "SavedScore";

    int Level = 0;
    int Score = 0;

    // Both fields 0: the row the table's reader fills.
    SavedScore() = default;
    SavedScore(int level, int score) : Level(level), Score(score) {}

    // Negative when this row ranks ahead of other (higher score, or equal score and higher
    // level), positive when behind, 0 when equal. Only the sign means anything; it never
    // overflows, whatever the values.
    int CompareTo(const SavedScore& other) const;

    bool operator==(const SavedScore&) const = default;

    template <class V>
    void VisitFields(V& v) {
        v("Level", Level);
        v("Score", Score);
    }
};
