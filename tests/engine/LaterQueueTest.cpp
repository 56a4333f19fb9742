// The queue of things made later: idle time makes them oldest first, one at least per call, and
// never makes what its first use made already or what nobody holds any more.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/LaterQueue.h"

using namespace ZEngine;

namespace {

struct Thing {
    std::string name;
    mutable bool made = false;
    bool IsMade() const { return made; }
};

struct Maker {
    std::vector<std::string>* log;
    void operator()(const Thing& thing) const {
        thing.made = true;
        log->push_back(thing.name);
    }
};

std::shared_ptr<const Thing> Add(LaterQueue<Thing>& queue, const std::string& name) {
    auto thing = std::make_shared<const Thing>(Thing{name});
    queue.Add(thing);
    return thing;
}

}  // namespace

TEST(LaterQueue, MakesOldestFirstOnePerCallWithNoBudget) {
    LaterQueue<Thing> queue;
    const auto a = Add(queue, "a"), b = Add(queue, "b"), c = Add(queue, "c");
    std::vector<std::string> log;
    EXPECT_EQ(queue.Drain(std::chrono::microseconds{0}, &Thing::IsMade, Maker{&log}), 1);
    EXPECT_EQ(queue.Drain(std::chrono::microseconds{0}, &Thing::IsMade, Maker{&log}), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(c->made);
}

TEST(LaterQueue, SkipsWhatWasMadeOrDroppedAndStopsWhenNoneWaits) {
    LaterQueue<Thing> queue;
    const auto used = Add(queue, "used");
    auto dropped = Add(queue, "dropped");
    const auto waiting = Add(queue, "waiting");
    used->made = true;  // its first use came before the idle time did
    dropped.reset();
    std::vector<std::string> log;
    EXPECT_EQ(queue.Drain(std::chrono::seconds{1}, &Thing::IsMade, Maker{&log}), 1);
    EXPECT_EQ(log, std::vector<std::string>{"waiting"});
    EXPECT_EQ(queue.Drain(std::chrono::seconds{1}, &Thing::IsMade, Maker{&log}), 0);
}
