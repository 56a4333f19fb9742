/*
 * Checks the random set that deals its items in shuffled cycles, and the swap, shuffle and seed
 * helpers beside it. The random tests seed the shared generator first, so their draws are
 * repeatable. Sets hold small whole numbers, which lets the tests record what was dealt and
 * compare it.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "presentation/Extensions.h"
#include "presentation/RandomSet.h"

namespace {

// Fills the set with 1 to count, so 0 is never an item and can stand for "nothing dealt yet".
RandomSet<int> MakeSet(int count) {
    RandomSet<int> set;
    for (int i = 1; i <= count; ++i) set.Items.push_back(i);
    return set;
}

}  // namespace

TEST(RandomSet, EmptySetGivesTheEmptyValueEveryTime) {
    RandomSet<std::string> set;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(set.Next(), "");
    RandomSet<const int*> pointers;
    EXPECT_EQ(pointers.Next(), nullptr);
}

// The one size where a repeat is allowed, since there is nothing else to deal.
TEST(RandomSet, OneItemComesEveryTime) {
    Orvane::Extensions::Seed(3);
    auto set = MakeSet(1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(set.Next(), 1);
}

// With two items the ban on repeats leaves no choice: after 1 comes 2, then 1 again, whatever the
// shuffle does.
TEST(RandomSet, TwoItemsAlternateStrictly) {
    Orvane::Extensions::Seed(11);
    auto set = MakeSet(2);
    int previous = set.Next();
    for (int i = 0; i < 200; ++i) {
        const int next = set.Next();
        EXPECT_NE(next, previous) << "call " << i;
        previous = next;
    }
}

// Over many cycles and several set sizes: every cycle deals each item once, and no item comes
// twice in a row, also across the boundary between two cycles.
TEST(RandomSet, EveryCycleIsAPermutationAndNothingRepeatsAcrossCycles) {
    for (int size : {3, 4, 7}) {
        // Each size has its own seed, 1003, 1004 and 1007, so a failure can be replayed for that
        // size alone.
        Orvane::Extensions::Seed(static_cast<std::uint64_t>(1000 + size));
        auto set = MakeSet(size);
        int previous = 0;
        std::map<int, int> firstOfCycle;
        for (int cycle = 0; cycle < 500; ++cycle) {
            std::set<int> seen;
            for (int k = 0; k < size; ++k) {
                const int item = set.Next();
                ASSERT_NE(item, previous) << "size " << size << " cycle " << cycle << " position " << k;
                // The insertion reports false if the item has already come in this cycle; size
                // draws without a repeat are therefore a full permutation.
                ASSERT_TRUE(seen.insert(item).second)
                    << "size " << size << " cycle " << cycle << " repeats " << item;
                if (k == 0) ++firstOfCycle[item];
                previous = item;
            }
            ASSERT_EQ(static_cast<int>(seen.size()), size);
        }
        // The shuffle really varies the order: every item opens some cycle.
        EXPECT_EQ(static_cast<int>(firstOfCycle.size()), size) << "size " << size;
    }
}

TEST(RandomSet, SameSeedDealsTheSameSequence) {
    std::vector<int> a, b;
    for (auto* out : {&a, &b}) {
        // Seeding again and building a new set resets both the generator and the position in the
        // cycle.
        Orvane::Extensions::Seed(77);
        auto set = MakeSet(5);
        for (int i = 0; i < 50; ++i) out->push_back(set.Next());
    }
    EXPECT_EQ(a, b);
}

TEST(Extensions, SwapLeavesTheListAloneForInvalidRequests) {
    const std::vector<int> original{1, 2, 3};
    struct Case {
        int i1, i2;
    };
    // For a list of three, index 3 is one past the end and -1 is before the start, each tried in
    // both places; 2 with 2 changes nothing.
    for (Case c : {Case{0, 3}, Case{3, 0}, Case{-1, 1}, Case{1, -1}, Case{2, 2}}) {
        auto list = original;
        Orvane::Extensions::Swap(&list, c.i1, c.i2);
        EXPECT_EQ(list, original) << c.i1 << "," << c.i2;
    }
    Orvane::Extensions::Swap<std::vector<int>>(nullptr, 0, 1);  // a missing list is fine
    auto list = original;
    // A valid swap of the ends, so that a Swap that never did anything would not pass.
    Orvane::Extensions::Swap(&list, 0, 2);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
}

TEST(Extensions, ShuffleOfShortListsDrawsNothing) {
    Orvane::Extensions::Seed(5);
    // A copy of the generator's state; it still equals the generator afterwards only if no number
    // was drawn.
    const auto before = Orvane::Extensions::Generator();
    std::vector<int> empty, one{9};
    Orvane::Extensions::Shuffle(empty);
    Orvane::Extensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{9});
    EXPECT_TRUE(before == Orvane::Extensions::Generator());
}

TEST(Extensions, ShuffleKeepsTheItemsAndReachesEveryOrder) {
    Orvane::Extensions::Seed(21);
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 600; ++i) {
        std::vector<int> list{1, 2, 3};
        Orvane::Extensions::Shuffle(list);
        // Sorts a copy, because the shuffled order itself is recorded below.
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
        orders.insert(list);
    }
    // Three items have 3 * 2 * 1 = 6 orders; 600 shuffles give about 100 of each if they are
    // equally likely.
    EXPECT_EQ(orders.size(), 6u);
}
