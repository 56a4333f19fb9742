/*
 * Checks how a scene builds, reloads, hides and moves its objects, and how random ranges draw
 * their numbers. The loading tests share one builder, which makes three objects and links them;
 * its components note in OnCreate what they could see at that moment. A reload is asked for first
 * and carried out by a separate call, so the tests look at the scene between the two.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"

using namespace ZEngine;

namespace {

// Numbers its instances: instanceValue takes the running count, so the one made by a reload can be
// told from the first. Tests reset the count themselves, since it outlives each scene.
struct Counter : Component {
    static inline int created = 0;  // a static: survives reloads
    int instanceValue = 0;
    void OnCreate() override {
        ++created;
        instanceValue = created;
    }
};

// Reads a sibling and a reference that the builder set after making it.
struct Reader : Component {
    SceneObject* reference = nullptr;
    Counter* sibling = nullptr;
    bool sawReference = false;
    void OnCreate() override {
        sibling = Object().GetComponent<Counter>();
        sawReference = reference != nullptr;
    }
};

// The references held here are used after further objects are created, so the scene must not move
// its objects or components as it grows.
void BuildScene(Scene& scene) {
    auto& a = scene.CreateObject("A");
    a.AddComponent<Counter>();
    auto& reader = a.AddComponent<Reader>();
    auto& b = scene.CreateObject("B");
    scene.CreateObject("Child", &b);
    // If OnCreate ran inside AddComponent, it would have come before this line and seen a null
    // reference.
    reader.reference = &b;  // set after creation, as the scene builder does
}

}  // namespace

TEST(Scene, OnCreateRunsAfterTheBuildWithSiblingsAndReferencesSet) {
    Counter::created = 0;
    Scene scene;
    scene.SetBuilders({BuildScene});
    scene.Load(0);
    auto* reader = scene.Find("A")->GetComponent<Reader>();
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(reader->sawReference);
    EXPECT_EQ(reader->sibling, scene.Find("A")->GetComponent<Counter>());
    EXPECT_EQ(scene.Find("B/Child")->Path(), "B/Child");
    EXPECT_EQ(scene.Find("B/Nobody"), nullptr);
}

TEST(Scene, ReloadRecreatesEveryObjectAndKeepsStatics) {
    Counter::created = 0;
    Scene scene;
    scene.SetBuilders({BuildScene});
    scene.Load(0);
    // Read this pointer only before ApplyPendingLoad, which replaces the object it belongs to.
    const Counter* before = scene.Find("A")->GetComponent<Counter>();
    EXPECT_EQ(before->instanceValue, 1);
    scene.LoadScene(0);
    EXPECT_TRUE(scene.Find("A"));  // nothing happens before the end of the frame
    ASSERT_TRUE(scene.ApplyPendingLoad());
    const Counter* after = scene.Find("A")->GetComponent<Counter>();
    EXPECT_EQ(Counter::created, 2);
    EXPECT_EQ(after->instanceValue, 2);  // a fresh object, created again
    EXPECT_EQ(scene.Objects().size(), 3u);
    // The request was used up by the first call, so nothing is left to load.
    EXPECT_FALSE(scene.ApplyPendingLoad());
}

TEST(Scene, HiddenParentHidesChildrenAndReportsActivation) {
    struct Watch : Component {
        int activated = 0, deactivated = 0;
        void OnActivated() override { ++activated; }
        void OnDeactivated() override { ++deactivated; }
    };
    Scene scene;
    auto& parent = scene.CreateObject("P");
    auto& child = scene.CreateObject("C", &parent);
    auto& watch = child.AddComponent<Watch>();
    EXPECT_EQ(watch.activated, 1);
    parent.SetActive(false);
    EXPECT_FALSE(child.IsActive());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_EQ(watch.deactivated, 1);
    child.SetActive(false);  // already hidden by the parent: no second notice
    // The child is still switched off itself, so showing the parent brings no activation; it takes
    // both to be on.
    parent.SetActive(true);
    EXPECT_EQ(watch.activated, 1);
    child.SetActive(true);
    EXPECT_EQ(watch.activated, 2);
}

TEST(Scene, ChildrenFollowTheirParent) {
    Scene scene;
    auto& parent = scene.CreateObject("P");
    auto& child = scene.CreateObject("C", &parent);
    child.SetLocalPosition({1, 2});
    parent.SetPosition({10, 0});
    EXPECT_EQ(child.Position(), (Vec2{11, 2}));
    EXPECT_EQ(child.LocalPosition(), (Vec2{1, 2}));
}

TEST(RandomRanges, EveryCallDrawsEvenForAnEmptyRange) {
    Random::Seed(42);
    const float first = Random::Range(0.0f, 1.0f);
    Random::Seed(42);
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);  // yields its bound ...
    EXPECT_EQ(Random::Range(5, 5), 5);
    // The same seed gives the same sequence. Had the empty range returned its bound without
    // drawing, the next call would yield the first number again and equal first.
    Random::Seed(42);
    Random::Range(3.0f, 3.0f);  // ... but takes a number like any draw
    EXPECT_NE(Random::Range(0.0f, 1.0f), first);
    for (int i = 0; i < 1000; ++i) {
        const float f = Random::Range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
        const int n = Random::Range(1, 100);
        ASSERT_GE(n, 1);
        // The whole-number range leaves out its upper bound, while the float range above may reach
        // it.
        ASSERT_LT(n, 100);
    }
}
