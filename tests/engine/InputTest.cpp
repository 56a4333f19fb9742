/*
 * Checks how Input divides time into frames, with no SDL events involved. Inject calls wait for
 * the next BeginFrame, while Apply calls change the state at once. Presses, releases and typed
 * text last until the following BeginFrame, but a held button, key or finger stays until it is let
 * go. The state is static, so it outlives a single test within one process.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace ZEngine;

namespace {

class InputFrames : public ::testing::Test {};

}  // namespace

TEST_F(InputFrames, InjectedEventsApplyAtTheNextFrameAndEdgesLastOneFrame) {
    Input::InjectPointerDown({10, 20});
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::PointerPosition(), (Vec2{10, 20}));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::InjectPointerUp({30, 40});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // A button number that was never pressed reads as up and does not throw.
    EXPECT_FALSE(Input::GetMouseButtonDown(7));
}

// The down and up flags cannot tell down-up-down from a single press; the list of edges keeps the
// three changes in order, each with its own position.
TEST_F(InputFrames, ATapWithinOneFrameKeepsItsEdgesInOrder) {
    Input::InjectPointerDown({1, 1});
    Input::InjectPointerUp({2, 2});
    Input::InjectPointerDown({3, 3});
    Input::BeginFrame();
    ASSERT_EQ(Input::PointerEdges().size(), 3u);
    EXPECT_TRUE(Input::PointerEdges()[0].down);
    EXPECT_FALSE(Input::PointerEdges()[1].down);
    EXPECT_EQ(Input::PointerEdges()[2].position, (Vec2{3, 3}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputFrames, TouchPhasesAndThePrimaryPointer) {
    Input::InjectTouch(5, TouchPhase::Began, {100, 100});
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));  // the first touch is the primary pointer

    Input::InjectTouch(6, TouchPhase::Began, {300, 300});
    Input::BeginFrame();
    // Finger 5 had no event in this frame, so its phase falls from Began to Stationary.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));  // a second finger is not a new press

    Input::InjectTouch(5, TouchPhase::Moved, {110, 100});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::PointerPosition(), (Vec2{110, 100}));

    Input::InjectTouch(5, TouchPhase::Ended, {110, 100});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // An ended touch stays listed for the one frame that reports its end. Dropping it moves finger
    // 6 from index 1 to index 0, so follow a finger by its fingerId and not by its index.
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 6);
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
}

// A touch shows one phase per frame, so the end is held back until the next BeginFrame, and the
// touch is gone in the third frame. Otherwise code that looks once a frame would miss the
// beginning.
TEST_F(InputFrames, ATouchThatBeginsAndEndsInOneFrameIsSeenBeginning) {
    Input::InjectTouch(1, TouchPhase::Began, {5, 5});
    Input::InjectTouch(1, TouchPhase::Ended, {5, 5});
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputFrames, KeysAndText) {
    Key key;
    // Names match whatever their case; an unknown name returns false.
    ASSERT_TRUE(Input::KeyFromName("f11", key));
    EXPECT_EQ(key, Key::F11);
    EXPECT_FALSE(Input::KeyFromName("F12", key));
    // InjectKey is a whole keystroke: the press and the release fall in the same frame, leaving
    // the down edge but no held key.
    Input::InjectKey(Key::Space);
    Input::InjectText("ab");
    Input::InjectText("c");
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));  // pressed and released
    EXPECT_FALSE(Input::GetKeyDown(Key::P));
    EXPECT_EQ(Input::TextTyped(), "abc");
    Input::ApplyKey(Key::P, true);
    Input::ApplyKey(Key::P, true);  // auto-repeat is not a new press
    EXPECT_TRUE(Input::GetKeyDown(Key::P));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_EQ(Input::TextTyped(), "");
    // P was never released, so it is still held from the frame before, and this repeat makes no
    // new edge.
    Input::ApplyKey(Key::P, true);
    EXPECT_FALSE(Input::GetKeyDown(Key::P));
    EXPECT_TRUE(Input::GetKey(Key::P));
}

// Unlike InjectPointerDown followed by InjectPointerUp, a tap keeps its release for the following
// frame, so the button is seen held in between.
TEST(InputTap, PressesInOneFrameAndReleasesInTheNext) {
    Input::InjectTap({5, 6});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::PointerPosition(), (Vec2{5, 6}));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButton(0));
}
