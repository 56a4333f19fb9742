#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Event.h"

using namespace ZEngine;

namespace {
struct Args {
    std::vector<int> calls;
};
}  // namespace

TEST(Event, CallsHandlersInSubscriptionOrderAndSkipsUnsubscribed) {
    Event<Args> event;
    event.Subscribe([](Args& a) { a.calls.push_back(1); });
    auto second = event.Subscribe([](Args& a) { a.calls.push_back(2); });
    event.Subscribe([](Args& a) { a.calls.push_back(3); });
    event.Unsubscribe(second);
    event.Unsubscribe(12345);  // unknown: nothing changes
    Args args;
    event.Raise(args);
    EXPECT_EQ(args.calls, (std::vector<int>{1, 3}));
}

// The handler's captured state must stay alive while it runs, though it removes itself.
TEST(Event, HandlerThatUnsubscribesItselfKeepsRunningSafely) {
    Event<Args> event;
    auto state = std::make_shared<int>(7);
    std::size_t id = 0;
    id = event.Subscribe([&event, &id, state](Args& a) {
        event.Unsubscribe(id);
        a.calls.push_back(*state);  // reads the capture after unsubscribing
    });
    Args first, second;
    event.Raise(first);
    event.Raise(second);
    EXPECT_EQ(first.calls, (std::vector<int>{7}));
    EXPECT_TRUE(second.calls.empty());
    EXPECT_TRUE(event.Empty());
    EXPECT_EQ(state.use_count(), 1);  // released once the raise was over
}

// Many subscriptions during a raise would move a vector's elements, the running handler among them.
TEST(Event, SubscribingDuringARaiseWaitsForTheNextRaise) {
    Event<Args> event;
    auto capture = std::make_shared<int>(1);
    event.Subscribe([&event, capture](Args& a) {
        for (int i = 0; i < 100; ++i) event.Subscribe([](Args& b) { b.calls.push_back(2); });
        a.calls.push_back(*capture);
    });
    Args first, second;
    event.Raise(first);
    EXPECT_EQ(first.calls, (std::vector<int>{1}));
    event.Raise(second);
    EXPECT_EQ(second.calls.size(),
              101u);  // the first handler and the 100 of the first raise, not its new 100
}

TEST(Event, HandlerUnsubscribedByAnEarlierOneIsSkippedInTheSameRaise) {
    Event<Args> event;
    std::size_t later = 0;
    event.Subscribe([&event, &later](Args& a) {
        a.calls.push_back(1);
        event.Unsubscribe(later);
    });
    later = event.Subscribe([](Args& a) { a.calls.push_back(2); });
    Args args;
    event.Raise(args);
    EXPECT_EQ(args.calls, (std::vector<int>{1}));
}

TEST(Event, NestedRaiseCallsEachHandlerAndReleasesAfterTheOutermost) {
    Event<Args> event;
    int depth = 0;
    std::size_t id = 0;
    id = event.Subscribe([&](Args& a) {
        a.calls.push_back(depth);
        if (depth++ == 0) {
            event.Raise(a);
            event.Unsubscribe(id);
        }
    });
    Args args;
    event.Raise(args);
    EXPECT_EQ(args.calls, (std::vector<int>{0, 1}));
    EXPECT_TRUE(event.Empty());
}
