// The callbacks of the Twitter operations. Each started operation calls its callback exactly
// once: on success with the record set and the error null, on failure with the record null and
// a message in the error. Callbacks run on the main thread, from inside the operation's routine.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "twitter/AccessTokenResponse.h"
#include "twitter/RequestTokenResponse.h"

namespace Orvane::Twitter {

using RequestTokenCallback = std::function<void(bool success, std::optional<RequestTokenResponse> response,
                                                std::optional<std::string> error)>;
using AccessTokenCallback = std::function<void(bool success, std::optional<AccessTokenResponse> response,
                                               std::optional<std::string> error)>;
using PostTweetCallback = std::function<void(bool success, std::optional<std::string> error)>;

}  // namespace Orvane::Twitter
