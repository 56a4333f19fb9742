// DailyBest: the best score of the daily run on the day it was played, stored in Daily.dat in the
// persistent data directory as Scores.dat is (gzip-compressed XML). Only one day is kept: a
// better score of a later day replaces it, and a stored best of another day counts as none.
// Like the score table, it never stops the game: an unreadable file counts as no best, and a
// failed save is logged and ignored.
#pragma once

#include <string_view>

class DailyBest {
  public:
    static constexpr std::string_view ClassName = "DailyBest";

    int Day = 0;  // YYYYMMDD, UTC
    int Score = 0;

    template <class V>
    void VisitFields(V& v) {
        v("Day", Day);
        v("Score", Score);
    }

    // The stored best of day; 0 when none is stored for that day.
    static int Of(int day);
    // Stores score as the best of day when it beats what is stored for that day (or what is
    // stored is of another day); false, and nothing written, otherwise or for a score of 0.
    static bool Offer(int day, int score);
};
