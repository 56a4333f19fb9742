// What a server says, made fit for the dialog and the log.
#include <gtest/gtest.h>

#include <string>

#include "twitter/ServerText.h"

using Orvane::Twitter::ServerText;

TEST(ServerText, DropsControlsReplacesBadBytesAndCutsWithAnEllipsis) {
    struct Case {
        const char* name;
        // A std::string, not a C string, because the last case starts with a NUL byte and needs
        // its explicit length of 4.
        std::string raw;
        std::size_t limit;
        std::string clean;
    };
    // Literals are split after some escapes because a hex escape swallows following hex digits
    // such as b or c. The two bytes of the cut sequence each become their own U+FFFD. With limit
    // 5, "abc   defgh" leaves four places before the ellipsis, and the blank that would fill the
    // fourth is dropped.
    const Case cases[] = {
        {"plain text stays", "Over capacity", 40, "Over capacity"},
        {"terminal escapes lose their escape", "\x1b[2J\x1b]0;title\x07ok", 40, "[2J]0;titleok"},
        {"line breaks and tabs become one space", "one\r\n\ttwo\n", 40, "one two"},
        {"C1 controls and direction marks go",
         "a\xc2\x9b"
         "b\xe2\x80\xae"
         "c",
         40, "abc"},
        {"a bad byte becomes U+FFFD", "caf\xe9!", 40, "caf\xef\xbf\xbd!"},
        {"a cut sequence becomes U+FFFD", "x\xe2\x82", 40, "x\xef\xbf\xbd\xef\xbf\xbd"},
        {"over the limit: cut, with an ellipsis", "abcdefghij", 5, "abcd\xe2\x80\xa6"},
        {"the limit counts characters, not bytes", "\xc3\xa9\xc3\xa9\xc3\xa9", 3, "\xc3\xa9\xc3\xa9\xc3\xa9"},
        {"no blank before the ellipsis", "abc   defgh", 5, "abc\xe2\x80\xa6"},
        {"nothing but controls", std::string("\0\x01\x1f\x7f", 4), 40, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ServerText::Clean(c.raw, c.limit), c.clean);
    }
    // The ellipsis takes one of the 160 characters but three bytes in UTF-8, so 159 letters
    // remain.
    EXPECT_EQ(ServerText::Clean(std::string(20000, 'x'), 160).size(), 159u + 3u);
}

TEST(ServerText, APlainTokenIsPrintableAsciiWithoutBlanks) {
    for (const char* good : {"req%2Dtoken", "12345-access%2Dtoken", "zandoro_player", "a"})
        EXPECT_TRUE(ServerText::IsPlainToken(good)) << good;
    // One character outside printable ASCII, or one blank, is enough to fail; the percent escapes
    // above pass because they are plain ASCII themselves.
    for (const char* bad : {"t\x1b[2J", "two words", "tab\t", "caf\xc3\xa9", "del\x7f", "nl\n"})
        EXPECT_FALSE(ServerText::IsPlainToken(bad)) << bad;
}
