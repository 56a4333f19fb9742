// Names on the world table: what passes, what is refused and why, and which spellings count
// as the same name.
#include <gtest/gtest.h>

#include "server/PlayerName.h"

// Checks the rules for names on fixed spellings: Refusal answers with an empty string for an
// accepted name and with a reason otherwise, while Key is compared between two spellings and not
// with a literal key. The table fixes which names pass; the second test fixes part of the reason
// for three refusals.
TEST(PlayerName, AcceptsLettersDigitsAndInnerSpacesOnly) {
    struct Case {
        const char* name;
        // A std::string, so that the zero-byte case can carry its length of 4. Built from a plain
        // literal the text would end at "Zo" and be refused for its length instead.
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {"three letters", "Zoe", true},
        {"sixteen with spaces", "Ada 2 the Great1", true},
        {"two letters", "Zo", false},
        {"seventeen", "Ada 2 the Great12", false},
        {"leading space", " Zoe", false},
        {"trailing space", "Zoe ", false},
        {"doubled space", "Zo  e", false},
        {"a tab", "Zo\te", false},
        {"a newline", "Zoe\n", false},
        {"a zero byte", std::string("Zo\0e", 4), false},
        {"right-to-left override", "Zoe\xE2\x80\xAE", false},
        {"Cyrillic a in place of a", "B\xD0\xB0rt", false},
        {"zero-width space",
         "Zo\xE2\x80\x8B"
         "e",
         false},
        {"markup", "<b>Zoe</b>", false},
        {"punctuation", "Zoe!", false},
    };
    for (const Case& c : cases) {
        const std::string why = PlayerName::Refusal(c.text);
        EXPECT_EQ(why.empty(), c.accepted) << c.name << ": " << why;
    }
}

TEST(PlayerName, RefusalSaysWhatIsWrong) {
    EXPECT_NE(PlayerName::Refusal("Zo\te").find("control character (0x09)"), std::string::npos);
    EXPECT_NE(PlayerName::Refusal("B\xD0\xB0rt").find("non-ASCII"), std::string::npos);
    EXPECT_NE(PlayerName::Refusal("Zo").find("at least 3"), std::string::npos);
}

TEST(PlayerName, LookAlikeSpellingsShareAKey) {
    EXPECT_EQ(PlayerName::Key("Zoe"), PlayerName::Key("ZOE"));
    EXPECT_EQ(PlayerName::Key("Pool"), PlayerName::Key("P00L"));
    EXPECT_EQ(PlayerName::Key("Bill"), PlayerName::Key("Bi1I"));
    EXPECT_EQ(PlayerName::Key("Sam"), PlayerName::Key("5am"));
    EXPECT_EQ(PlayerName::Key("Jo Ann"), PlayerName::Key("JoAnn"));
    // The equalities above would also hold if Key gave one constant for all names.
    EXPECT_NE(PlayerName::Key("Zoe"), PlayerName::Key("Zed"));
}
