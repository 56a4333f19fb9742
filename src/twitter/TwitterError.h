// One entry of a Twitter error answer, e.g. {"code":187,"message":"Status is a duplicate."}.
#pragma once

#include <optional>
#include <string>

namespace Orvane::Twitter {

struct TwitterError {
    int code = 0;
    std::optional<std::string> message;  // null when the entry has no string "message"
};

}  // namespace Orvane::Twitter
