/*
 * Checks that a walk over a copy is not disturbed by changes to the list, and that the copy
 * borrows its storage from a spare vector and hands it back when it ends.
 */
#include "base/WalkCopy.h"

#include <gmock/gmock.h>

#include <vector>

using Base::WalkCopy;
using testing::ElementsAre;

namespace {

std::vector<int> Walked(const WalkCopy<int>& copy)
{
    return {copy.begin(), copy.end()};
}

} // namespace

TEST(WalkCopy, KeepsWhatTheListHeldWhileTheListChanges)
{
    std::vector<int> spare;
    std::vector<int> list{1, 2, 3};
    std::vector<int> seen;
    for (const int value : WalkCopy(spare, list)) {
        seen.push_back(value);
        // The first round turns 1, 2, 3 into 2, 3, 10. Such changes would invalidate the iterators
        // of a walk over the list itself.
        list.push_back(value * 10);
        list.erase(list.begin());
    }
    EXPECT_THAT(seen, ElementsAre(1, 2, 3));
    EXPECT_THAT(list, ElementsAre(10, 20, 30));
}

TEST(WalkCopy, ReusesTheSpareAndGivesANestedWalkItsOwn)
{
    std::vector<int> spare;
    const std::vector<int> list{1, 2, 3, 4};
    const int* storage = nullptr;
    {
        const WalkCopy outer(spare, list);
        storage = &outer[0];
        // The outer walk still holds the spare's storage, so this one must find its own.
        const WalkCopy inner(spare, {7});
        EXPECT_THAT(Walked(inner), ElementsAre(7));
        EXPECT_THAT(Walked(outer), ElementsAre(1, 2, 3, 4));
        EXPECT_NE(&inner[0], storage);
    }
    // The outer walk's storage was the larger, so it is the one kept, and it is empty again.
    EXPECT_TRUE(spare.empty());
    EXPECT_GE(spare.capacity(), list.size());
    // Two values fit the capacity kept for four, so they land at the same address.
    const WalkCopy again(spare, {5, 6});
    EXPECT_EQ(&again[0], storage);
    EXPECT_THAT(Walked(again), ElementsAre(5, 6));
}
