// The submission's base64: every length round-trips, and anything not strictly base64 is refused.
#include <gtest/gtest.h>

#include "server/Base64.h"

TEST(Base64, RoundTripsEveryTailLength) {
    std::vector<std::uint8_t> bytes;
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(Base64::Decode(Base64::Encode(bytes)), bytes) << n << " bytes";
        bytes.push_back(static_cast<std::uint8_t>(0xF0 + n));
    }
    EXPECT_EQ(Base64::Encode(std::vector<std::uint8_t>{'M', 'a'}), "TWE=");
}

TEST(Base64, RefusesWhatIsNotStrictBase64) {
    for (const char* text : {"TWE", "TW=E", "T=WE", "TWE=TWE=", "TW E", "TWE\n", "TW-_", "===="})
        EXPECT_FALSE(Base64::Decode(text).has_value()) << text;
}
