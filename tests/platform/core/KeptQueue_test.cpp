#include <gtest/gtest.h>

#include <memory>

#include "platform/core/KeptQueue.h"

using namespace platform;

TEST(KeptQueue, KeepsOrderThroughGrowthAndReuseAndStopsGrowingUnderASteadyFlow) {
    KeptQueue<int> q;
    int pushed = 0, taken = 0;
    // A backlog that rises to 40, then a long flow of two in, two out with
    // a few left queued; every take must come out in order.
    for (; pushed < 40; ++pushed) q.emplace_back(pushed);
    for (int i = 0; i < 35; ++i, ++taken) {
        ASSERT_EQ(q.front(), taken);
        q.pop_front();
    }
    const size_t room = q.capacity();
    for (int step = 0; step < 1000; ++step) {
        q.emplace_back(pushed++);
        q.emplace_back(pushed++);
        for (int i = 0; i < 2; ++i, ++taken) {
            ASSERT_EQ(q.front(), taken);
            q.pop_front();
        }
    }
    EXPECT_EQ(q.size(), 5u);
    EXPECT_EQ(q.capacity(), room) << "a flow no larger than the backlog was needs no more room";
    while (!q.empty()) {
        ASSERT_EQ(q.front(), taken++);
        q.pop_front();
    }
    EXPECT_EQ(taken, pushed);
}

TEST(KeptQueue, ATakenEntryLetsGoOfWhatItHeld) {
    KeptQueue<std::shared_ptr<int>> q;
    auto held = std::make_shared<int>(1);
    q.emplace_back(held);
    q.emplace_back(std::make_shared<int>(2));
    EXPECT_EQ(held.use_count(), 2);
    q.pop_front();
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(*q.front(), 2);
}
