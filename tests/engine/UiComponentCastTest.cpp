#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ui/ComponentCast.h"

using namespace ZEngine;

namespace {

struct Plain : Component {};
struct Target : Component {};
// Another base first, so that the Target inside lies away from the object's start.
struct Marker {
    virtual ~Marker() = default;
    int mark = 7;
};
struct MarkedTarget : Marker, Target {};
struct DeeperTarget : MarkedTarget {};

}  // namespace

TEST(UiComponentCast, AnswersAsDynamicCastForEachObjectAsked) {
    std::vector<std::unique_ptr<Component>> components;
    // Two of each type, interleaved and asked twice: the answer is kept per type, the pointer
    // is each object's own.
    for (int round = 0; round < 2; ++round) {
        components.push_back(std::make_unique<Plain>());
        components.push_back(std::make_unique<MarkedTarget>());
        components.push_back(std::make_unique<Target>());
        components.push_back(std::make_unique<DeeperTarget>());
    }
    MarkedTarget probe;
    ASSERT_NE(static_cast<void*>(static_cast<Target*>(&probe)), static_cast<void*>(&probe));
    for (int ask = 0; ask < 2; ++ask)
        for (const auto& c : components) {
            SCOPED_TRACE(typeid(*c).name());
            EXPECT_EQ(ComponentCast<Target>::From(c.get()), dynamic_cast<Target*>(c.get()));
            EXPECT_EQ(ComponentCast<MarkedTarget>::From(c.get()), dynamic_cast<MarkedTarget*>(c.get()));
            EXPECT_EQ(ComponentCast<Marker>::From(c.get()), dynamic_cast<Marker*>(c.get()));
            const Component* constant = c.get();
            EXPECT_EQ(ComponentCast<Target>::From(constant), dynamic_cast<const Target*>(constant));
        }
    EXPECT_EQ(ComponentCast<Target>::From(static_cast<Component*>(nullptr)), nullptr);
}
