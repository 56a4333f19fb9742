// The access record: the player's access token and token secret, Twitter's user id of the player
// and the screen name. It is what the Twitter dialog stores in Twitter.dat, so it describes its
// fields to the object files in this order; a null member is left out of the file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Orvane::Twitter {

struct AccessTokenResponse {
    static constexpr std::string_view ClassName = "AccessTokenResponse";

    std::optional<std::string> Token;
    std::optional<std::string> TokenSecret;  // a secret: never logged
    std::optional<std::string> UserId;
    std::optional<std::string> ScreenName;

    template <class V>
    void VisitFields(V& v) {
        v("Token", Token);
        v("TokenSecret", TokenSecret);
        v("UserId", UserId);
        v("ScreenName", ScreenName);
    }
};

}  // namespace Orvane::Twitter
