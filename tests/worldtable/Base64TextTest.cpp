// The client's base64 (the outbox's replays, the device key and signature it sends): every tail
// length round-trips, the standard vectors come out, and text that is not strictly padded base64
// is refused rather than half read.
#include <gtest/gtest.h>

#include "worldtable/Base64Text.h"

namespace {

std::vector<std::uint8_t> BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

TEST(Base64Text, EncodesTheStandardVectorsAndRoundTripsEveryTailLength) {
    const struct {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Text::Encode(BytesOf(c.plain)), c.encoded) << c.plain;
        EXPECT_EQ(Base64Text::Decode(c.encoded), BytesOf(c.plain)) << c.encoded;
    }
    std::vector<std::uint8_t> bytes;
    for (int n = 0; n < 70; ++n) {
        EXPECT_EQ(Base64Text::Decode(Base64Text::Encode(bytes)), bytes) << n << " bytes";
        bytes.push_back(static_cast<std::uint8_t>(0xFF - 7 * n));
    }
}

TEST(Base64Text, RefusesWhatIsNotStrictlyPaddedBase64) {
    // The white space ones are whole blocks once the space is dropped.
    for (const char* text : {"Zm9", "Zm=v", "Z=9v", "Zm8=Zm8=", "Zm9v    ", "  Zm9v  ", "Zm9v\r\n\r\n",
                             "Zm-_", "====", "Zg==Zg=="})
        EXPECT_FALSE(Base64Text::Decode(text).has_value()) << text;
}
