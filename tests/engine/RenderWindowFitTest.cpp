// A window never opens larger than the room the desktop gives it; it shrinks keeping its shape.
// And the desktop's scale comes from GDK_SCALE or else Xft.dpi, in steps of 96 dpi.
#include <gtest/gtest.h>

#include "engine/render/DesktopScale.h"
#include "engine/render/WindowFit.h"

using namespace ZEngine;

TEST(WindowFit, ShrinksToTheRoomKeepingItsShape) {
    const struct {
        const char* name;
        WindowFit::Size wanted, room, fitted;
    } cases[] = {
        {"fits as it is", {1280, 720}, {1920, 1050}, {1280, 720}},
        {"exactly the room", {1280, 695}, {1280, 695}, {1280, 695}},
        {"a title bar too tall", {1280, 720}, {1278, 695}, {1235, 695}},
        {"the largest stored size", {16384, 16384}, {1278, 695}, {695, 695}},
        {"too wide only", {4000, 500}, {1000, 800}, {1000, 125}},
        {"a sliver stays a pixel", {16384, 64}, {100, 100}, {100, 1}},
        {"room unknown", {1280, 720}, {0, 0}, {1280, 720}},
        {"no size asked", {0, -5}, {800, 600}, {1, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(WindowFit::Within(c.wanted, c.room), c.fitted) << c.name;
}

TEST(WindowFit, CentresTheFramedWindow) {
    EXPECT_EQ(WindowFit::Centred(0, 1280, 1237), 21);
    EXPECT_EQ(WindowFit::Centred(1920, 1280, 1280), 1920);  // a second screen to the right
    EXPECT_EQ(WindowFit::Centred(30, 690, 690), 30);        // below a top panel
}

TEST(DesktopScale, FromGdkScaleOrXftDpi) {
    const struct {
        const char* gdkScale;
        const char* xftDpi;
        double scale;
    } cases[] = {
        {nullptr, nullptr, 1.0},
        {nullptr, "96", 1.0},
        {nullptr, "192", 2.0},
        {nullptr, "144", 1.5},
        {"2", nullptr, 2.0},
        {"2", "96", 2.0},  // GDK_SCALE wins
        {"1", "192", 1.0},
        {"1.5", "192", 2.0},  // GDK_SCALE is whole or nothing
        {"", "192", 2.0},
        {"two", "192", 2.0},
        {"0", nullptr, 1.0},
        {nullptr, "48", 1.0},  // never below 1
        {nullptr, "9600", DesktopScale::Largest},
        {nullptr, "192dpi", 1.0},
        {nullptr, "-192", 1.0},
        {"3", nullptr, 3.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(DesktopScale::FromSettings(c.gdkScale, c.xftDpi), c.scale)
            << (c.gdkScale ? c.gdkScale : "unset") << " / " << (c.xftDpi ? c.xftDpi : "unset");
}
