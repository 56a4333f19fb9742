#include "persistence/SavedScore.h"

int SavedScore::CompareTo(const SavedScore& other) const {
    // Compared, not subtracted: other.Score - Score overflows for far-apart values.
    if (Score != other.Score) return other.Score > Score ? 1 : -1;
    if (Level != other.Level) return other.Level > Level ? 1 : -1;
    return 0;
}
