// A Twitter error answer: a JSON object whose member "errors" is an array of {code, message}.
// Reading is lenient the way the answers need: other members are ignored, and a member that is
// missing or of another type leaves its field at the initial value (code 0, message null).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "twitter/TwitterError.h"

namespace Orvane::Twitter {

struct TwitterErrors {
    std::vector<TwitterError> errors;  // empty when the answer has no "errors" array

    // The errors of a JSON answer body; nullopt when the body is not a JSON object at all.
    static std::optional<TwitterErrors> FromJson(std::string_view body);
};

}  // namespace Orvane::Twitter
