/*
 * Checks the markup parser on its own, without a scene or fonts. Parse() turns a string into runs
 * of text with a colour and a link, plus a list of the links; PlainText() and ParseColor() are
 * checked directly. Markup that is not understood stays in the text and does not cause an error.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

using namespace ZEngine;

namespace {

constexpr Color red{1, 0, 0, 1};
constexpr Color white{1, 1, 1, 1};

struct Case {
    const char* markup;
    // A run holds its text, its colour or nullopt if the markup sets none, and the index of its
    // link or -1.
    std::vector<TextRun> runs;
};

}  // namespace

TEST(UiRichText, ParsesRunsOfColourAndLink) {
    // Each pair of hex digits is a byte divided by 255. A fourth pair is the alpha, and without it
    // the alpha is 1.
    const Color teal{0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 1};
    const Color halfTeal{0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0x80 / 255.0f};
    const Case cases[] = {
        {"plain", {{"plain", std::nullopt, -1}}},
        {"a<color=red>b</color>c", {{"a", std::nullopt, -1}, {"b", red, -1}, {"c", std::nullopt, -1}}},
        {"<color=#112233>x</color>", {{"x", teal, -1}}},
        {"<color=#11223380>x</color>", {{"x", halfTeal, -1}}},
        {"<color=\"RED\">x</color>", {{"x", red, -1}}},
        // Nested colours: the inner one wins, the outer one comes back after it closes.
        {"<color=red>a<color=white>b</color>c</color>", {{"a", red, -1}, {"b", white, -1}, {"c", red, -1}}},
        // Unknown tags, bad colour values and unmatched closing tags are text.
        {"<b>x</b>", {{"<b>x</b>", std::nullopt, -1}}},
        {"<color=nope>x", {{"<color=nope>x", std::nullopt, -1}}},
        {"x</color>", {{"x</color>", std::nullopt, -1}}},
        {"a < b > c", {{"a < b > c", std::nullopt, -1}}},
        {"<color=red>open", {{"open", red, -1}}},
        {"<link=\"a\">A</link> and <color=red><link=b>B</link></color>",
         {{"A", std::nullopt, 0}, {" and ", std::nullopt, -1}, {"B", red, 1}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(RichText::Parse(c.markup).runs, c.runs) << c.markup;
}

TEST(UiRichText, LinksKeepTheirIdsAndOwnText) {
    const auto doc =
        RichText::Parse("<link=\"out\">one <link='in'>two</link> three</link><link=\"\">e</link>");
    ASSERT_EQ(doc.links.size(), 3u);
    // The outer link's text leaves out the inner link's "two", so the spaces on both sides of it
    // meet.
    EXPECT_EQ(doc.links[0], (TextLink{"out", "one  three"}));
    EXPECT_EQ(doc.links[1], (TextLink{"in", "two"}));
    EXPECT_EQ(doc.links[2], (TextLink{"", "e"}));
    EXPECT_EQ(doc.runs[1].link, 1);
    // After the inner link closes, the text belongs to the outer one again, so the runs go 0, 1,
    // 0.
    EXPECT_EQ(doc.runs[2].link, 0);
}

TEST(UiRichText, PlainTextAndColours) {
    EXPECT_EQ(RichText::PlainText("<color=green>1.</color> <link=x>42</link> <i>"), "1. 42 <i>");
    EXPECT_EQ(RichText::ParseColor("green"), (Color{0, 128 / 255.0f, 0, 1}));
    // In the short form each digit stands for a doubled one, so "#f00" is the same as "#ff0000".
    EXPECT_EQ(RichText::ParseColor("#f00"), red);
    EXPECT_FALSE(RichText::ParseColor("#12345"));
    EXPECT_FALSE(RichText::ParseColor("#gg0000"));
    EXPECT_FALSE(RichText::ParseColor(""));
}
