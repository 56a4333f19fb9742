/*
 * Checks how a label breaks text into lines and fragments, and how it finds the link under a
 * screen point. Tests change the text, size or style and then read Layout(), whose fragments carry
 * a position, a width and a text texture, or probe points with LinkAt(). Screen y grows upwards,
 * while y in the layout grows downwards from line to line. Expected widths come from Fonts, so
 * they follow the font in use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/render/Fonts.h"
#include "engine/ui/Label.h"

using namespace ZEngine;

namespace {

// The link ids met walking along a horizontal line of the screen, each change recorded once.
std::vector<std::string> LinksAlong(const Label& label, float y, float x0, float x1) {
    std::vector<std::string> seen;
    // The start value differs from the empty id, so a walk that begins outside a link still
    // records "" as its first entry.
    std::string last = "?";
    for (float x = x0; x <= x1; x += 1.0f) {
        std::string id = label.LinkAt({x, y});
        if (id != last) seen.push_back(id);
        last = id;
    }
    return seen;
}

class UiLabel : public ::testing::Test {
  protected:
    // A 600 × 200 label with its top-left corner at (340, 460).
    Label& Make(const std::string& text) {
        Label& label = ui.Add<Label>("About", {640, 360}, {600, 200}, nullptr, text);
        // With the text in the top-left corner, expected positions can be worked out from (340,
        // 460) alone.
        label.SetAlignment(Label::HorizontalAlign::Left, Label::VerticalAlign::Top);
        return label;
    }
    UiTestScene ui;
};

}  // namespace

TEST_F(UiLabel, LinkAtFindsTheLinkUnderThePointAlongTheLine) {
    Label& label = Make("Go to <link=\"home\">home page</link> or <link=\"help\">help</link>.");
    const float line = 460.0f - Fonts::LineHeight(28, false) * 0.5f;
    // The walk starts ten units left of the label, which gives the first "". The last "" comes
    // from the full stop and the empty space after it.
    EXPECT_EQ(LinksAlong(label, line, 330, 960), (std::vector<std::string>{"", "home", "", "help", ""}));

    // The link's extent is the width of its own text.
    float first = -1, last = -1;
    for (float x = 330; x < 960; x += 1.0f)
        if (label.LinkAt({x, line}) == "home") {
            if (first < 0) first = x;
            last = x;
        }
    // The scan moves in steps of one unit, so both ends it finds can be slightly off; the
    // tolerance of 2 covers that.
    EXPECT_NEAR(last - first, Fonts::MeasureWidth("home page", 28, false), 2.0f);
    EXPECT_NEAR(first, 340 + Fonts::MeasureWidth("Go to ", 28, false), 2.0f);

    // Above or below the text line there is no link.
    EXPECT_EQ(LinksAlong(label, 465.0f, 330, 960), (std::vector<std::string>{""}));
    EXPECT_EQ(LinksAlong(label, 460.0f - Fonts::LineHeight(28, false) - 4.0f, 330, 960),
              (std::vector<std::string>{""}));
    EXPECT_EQ(label.LinkIndexAt({first + 1, line}), 0);
}

TEST_F(UiLabel, WrappedLinksAreFoundOnTheirLine) {
    Label& label = Make(
        "<link=\"a\">alpha</link> beta gamma delta epsilon zeta eta theta iota <link=\"b\">kappa</link>");
    label.Object().GetComponent<UiRect>()->SetSize({220, 400});
    const float lh = static_cast<float>(Fonts::LineHeight(28, false));
    // The checks below look for the second link on a later line, so they would mean nothing if the
    // text had stayed on one line.
    ASSERT_GT(label.BlockHeight(), lh * 2);  // it wrapped
    // The last line holds the second link; nothing sticks out past the rectangle's width.
    const float lastLine = label.BlockTopLeft().y - label.BlockHeight() + lh * 0.5f;
    // The left edge is read back because the new size has moved it away from 340.
    const float left = label.ScreenRectangle().x;
    EXPECT_EQ(LinksAlong(label, lastLine, left, left + 220).back(), "");
    auto ids = LinksAlong(label, lastLine, left, left + 220);
    EXPECT_NE(std::find(ids.begin(), ids.end(), "b"), ids.end());
    // The rectangle is 220 wide; one extra unit is allowed for rounding.
    for (const auto& f : label.Layout()) EXPECT_LE(f.x + f.width, 221.0f) << f.texture.Text();
}

TEST_F(UiLabel, AWordWiderThanTheLineIsBrokenBetweenCharactersInsideTheBox) {
    // Multi-byte letters too: a break never splits one.
    const std::string word =
        "HTTP 502 Gateway" + std::string(60, 'W') + "\xc3\xa9\xc3\xa9" + std::string(40, 'W') + " end";
    Label& label = Make(word);
    label.SetRichText(false);
    label.Object().GetComponent<UiRect>()->SetSize({300, 400});
    std::string shown;
    float lastY = -1.0f;
    int lines = 0;
    for (const auto& f : label.Layout()) {
        EXPECT_LE(f.x + f.width, 301.0f) << f.texture.Text();
        // Fragments on the same line share their y, so a change of y marks a new line.
        if (f.y != lastY) ++lines;
        lastY = f.y;
        shown += f.texture.Text();
    }
    EXPECT_GT(lines, 3);
    std::string unspaced = word;
    // Spaces are taken out of both strings so that the comparison does not depend on which of them
    // survive at a line break.
    std::erase(unspaced, ' ');
    std::erase(shown, ' ');
    EXPECT_EQ(shown, unspaced) << "every character is shown once, in order";
}

TEST_F(UiLabel, ALineLimitEndsTheLastLineKeptInAnEllipsis) {
    Label& label = Make(std::string(400, 'x') + " and more");
    label.SetRichText(false);
    label.Object().GetComponent<UiRect>()->SetSize({300, 400});
    label.SetMaxLines(2);
    const float lh = static_cast<float>(Fonts::LineHeight(28, false));
    EXPECT_FLOAT_EQ(label.BlockHeight(), 2 * lh);
    const auto& last = label.Layout().back();
    // These three bytes are the ellipsis character in UTF-8. The next check makes sure that it
    // fits inside the box as well, and is not simply added to a full line.
    EXPECT_TRUE(last.texture.Text().ends_with("\xe2\x80\xa6")) << last.texture.Text();
    EXPECT_LE(last.x + last.width, 301.0f);
    // Zero lifts the limit, so the full text takes up more than two lines again.
    label.SetMaxLines(0);
    EXPECT_GT(label.BlockHeight(), 2 * lh);
    label.SetText("short");
    label.SetMaxLines(2);
    EXPECT_EQ(label.Layout().back().texture.Text(), "short") << "nothing left out: no ellipsis";
}

TEST_F(UiLabel, HiddenLabelHasNoLinks) {
    Label& label = Make("<link=\"x\">XXXXXXXXXXXX</link>");
    const Vec2 onLink{360, 460.0f - 10.0f};
    EXPECT_EQ(label.LinkAt(onLink), "x");
    label.Object().SetActive(false);
    EXPECT_EQ(label.LinkAt(onLink), "");
}

TEST_F(UiLabel, LayoutIsRebuiltOnlyWhenTheTextChanges) {
    Label& label = Make("Score: <color=red>10</color>");
    // Fragment 0 is "Score: " and fragment 1 is the coloured "10". Its texture id and version are
    // noted first, so a rebuild would show in one of them.
    const auto before = label.Layout()[1].texture.Id();
    const auto version = label.Layout()[1].texture.Version();
    label.SetColor(Color::Black());
    label.SetText("Score: <color=red>10</color>");  // unchanged
    EXPECT_EQ(label.Layout()[1].texture.Id(), before);
    EXPECT_EQ(label.Layout()[1].texture.Version(), version);
    // The run's own red wins over the black set on the whole label.
    EXPECT_EQ(label.Layout()[1].color, (Color{1, 0, 0, 1}));

    label.SetText("Score: <color=red>20</color>");
    ASSERT_EQ(label.Layout().size(), 2u);
    EXPECT_EQ(label.Layout()[1].texture.Text(), "20");
}

TEST_F(UiLabel, BoldTextUsesTheBoldFace) {
    Label& label = Make("Score");
    const float regular = label.Layout()[0].width;
    label.SetBold(true);
    EXPECT_GT(label.Layout()[0].width, regular);
    EXPECT_TRUE(label.Layout()[0].texture.Bold());
}

TEST_F(UiLabel, NewlinesBreakLinesAndAlignmentPlacesThem) {
    Label& label = Make("a\nbb");
    ASSERT_EQ(label.Layout().size(), 2u);
    EXPECT_GT(label.Layout()[1].y, label.Layout()[0].y);
    label.SetAlignment(Label::HorizontalAlign::Right, Label::VerticalAlign::Top);
    const auto& f = label.Layout()[1];
    // Fragment x is counted from the label's left edge, so right-aligned text ends at the label's
    // width, 600.
    EXPECT_NEAR(f.x + f.width, 600.0f, 1.0f);
}
