/*
 * Reads an error answer leniently: a body that is not a JSON object gives null, while absent or
 * mistyped parts keep their defaults.
 */
#include "twitter/TwitterErrors.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace Orvane::Twitter {

std::optional<TwitterErrors> TwitterErrors::FromJson(std::string_view body) {
    const auto json = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    TwitterErrors result;
    const auto errors = json.find("errors");
    // An empty list, unlike null, means the body was an object without an errors array.
    if (errors == json.end() || !errors->is_array()) return result;
    for (const auto& entry : *errors) {
        TwitterError error;
        if (entry.is_object()) {
            if (const auto code = entry.find("code"); code != entry.end() && code->is_number_integer()) {
                const auto value = code->get<long long>();
                // Checked before narrowing: 3000000000 does not fit a 32-bit int, so code stays 0.
                if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
                    error.code = static_cast<int>(value);
            }
            if (const auto message = entry.find("message"); message != entry.end() && message->is_string())
                error.message = message->get<std::string>();
        }
        // Entries that are not objects are added too, so positions match the array.
        result.errors.push_back(std::move(error));
    }
    return result;
}

}  // namespace Orvane::Twitter
