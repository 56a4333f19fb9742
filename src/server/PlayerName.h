// PlayerName: the name a run is shown under on the world table. A name is 3 to 16 characters of
// ASCII letters, digits and single spaces inside it; anything else (controls, direction marks,
// letters of other scripts that look like ours, spaces at the ends or doubled) is refused with
// the reason. Two names that read alike ("Zoe", "ZOE", "Z0e", "zo e") share one key, so a name a
// device has taken cannot be worn by another in a look-alike spelling.
#pragma once

#include <string>
#include <string_view>

struct PlayerName {
    static constexpr std::size_t MinLength = 3;
    static constexpr std::size_t MaxLength = 16;

    // Why text is not a name; empty when it is one.
    static std::string Refusal(std::string_view text);
    // The key two look-alike names share: lower case, 0 read as o, 1 and l as i, 5 as s, no
    // spaces. Only for names that passed Refusal.
    static std::string Key(std::string_view name);
};
