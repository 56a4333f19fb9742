// The temporary credentials of the first step of an authorisation: the request token and its
// secret, read from Twitter's answer as they stand (not percent-decoded). Members start out null.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Orvane::Twitter {

struct RequestTokenResponse {
    static constexpr std::string_view ClassName = "RequestTokenResponse";

    std::optional<std::string> Token;
    std::optional<std::string> TokenSecret;  // a secret: never logged

    template <class V>
    void VisitFields(V& v) {
        v("Token", Token);
        v("TokenSecret", TokenSecret);
    }
};

}  // namespace Orvane::Twitter
