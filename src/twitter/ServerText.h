// ServerText: what a server sent (a reason phrase, an error message, a body), made safe to show
// the player or write to the log. Control characters are dropped (line breaks and tabs become a
// space), so no terminal escape sequence gets through; text that is not UTF-8 has each bad byte
// replaced by U+FFFD; and the result is cut to a number of characters, with an ellipsis.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Orvane::Twitter {

class ServerText {
  public:
    static constexpr std::size_t ShownCharacters = 160;   // a message in the dialog
    static constexpr std::size_t LoggedCharacters = 400;  // a line of the log

    // raw cleaned and cut to at most maxCharacters characters (the ellipsis included).
    static std::string Clean(std::string_view raw, std::size_t maxCharacters);
    // True when text is a plain token: printable ASCII without spaces, nothing else.
    static bool IsPlainToken(std::string_view text);
};

}  // namespace Orvane::Twitter
