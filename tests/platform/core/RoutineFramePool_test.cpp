// Routine frames come from a pool: an ended routine's frame is kept and
// given to the next routine of its size class, never to two live ones.

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/core/RoutineFramePool.h"

namespace {

// Adds to the counter on both sides of the wait, so a count of zero proves that not even the first
// line of the body ran.
platform::Routine Waiting(int* touched) {
    *touched += 1;
    co_await platform::Wait(1.0f);
    *touched += 1;
}

// Release hands the routine over to the caller, who must destroy the handle to give the frame
// back. The address returned is only for comparing frames.
void* Start(int* touched, platform::Routine::Handle& out) {
    out = Waiting(touched).Release();
    return out.address();
}

TEST(RoutineFramePool, AnEndedRoutinesFrameIsKeptAndReusedForTheNextOne) {
    int touched = 0;
    platform::Routine::Handle h;
    void* first = Start(&touched, h);
    // Read after the first routine was made, since making it may have filled the pool with spare
    // frames.
    const std::size_t kept = platform::RoutineFramePool::KeptCount();
    h.destroy();
    EXPECT_EQ(platform::RoutineFramePool::KeptCount(), kept + 1);
    void* second = Start(&touched, h);
    EXPECT_EQ(second, first) << "same size class: the kept frame";
    EXPECT_EQ(platform::RoutineFramePool::KeptCount(), kept);
    h.destroy();
    EXPECT_EQ(touched, 0) << "never scheduled, never run";
}

TEST(RoutineFramePool, LiveRoutinesNeverShareAFrame) {
    int touched = 0;
    std::vector<platform::Routine::Handle> live(64);
    std::set<void*> frames;
    for (auto& h : live) frames.insert(Start(&touched, h));
    EXPECT_EQ(frames.size(), live.size());
    for (size_t i = 0; i < live.size(); i += 2) live[i].destroy();
    // The even slots were freed and are filled again while the odd ones still live. A new frame
    // may be one of the freed ones but not one of those.
    for (size_t i = 0; i < live.size(); i += 2) {
        void* again = Start(&touched, live[i]);
        for (size_t j = 1; j < live.size(); j += 2) EXPECT_NE(again, live[j].address());
    }
    for (auto& h : live) h.destroy();
}

TEST(RoutineFramePool, FramesTooLargeToKeepGoBackToTheHeap) {
    const std::size_t kept = platform::RoutineFramePool::KeptCount();
    void* big = platform::RoutineFramePool::Allocate(4096);
    platform::RoutineFramePool::Free(big, 4096);
    EXPECT_EQ(platform::RoutineFramePool::KeptCount(), kept);
    void* small = platform::RoutineFramePool::Allocate(100);
    // Taken between the two calls: Allocate may add several frames to the pool, so only the step
    // made by Free is certain to be one.
    const std::size_t during = platform::RoutineFramePool::KeptCount();
    platform::RoutineFramePool::Free(small, 100);
    EXPECT_EQ(platform::RoutineFramePool::KeptCount(), during + 1) << "a small frame is kept";
}

TEST(RoutineFramePool, ARunDryPoolMakesFramesAheadAndFreesThemWithItsThread) {
    // A thread of its own starts with an empty pool; what it makes is
    // freed when it ends (the leak checker sees any left behind).
    std::size_t before = 99, afterFirst = 0, afterAll = 0;
    std::set<void*> frames;
    std::thread([&] {
        int touched = 0;
        // The count belongs to the calling thread, so frames kept by the tests before this one do
        // not show here.
        before = platform::RoutineFramePool::KeptCount();
        std::vector<platform::Routine::Handle> live(200);
        frames.insert(Start(&touched, live[0]));
        afterFirst = platform::RoutineFramePool::KeptCount();
        for (size_t i = 1; i < live.size(); ++i) frames.insert(Start(&touched, live[i]));
        // Destroyed inside the thread, so that the frames return to its own pool and are counted
        // before it ends.
        for (auto& h : live) h.destroy();
        afterAll = platform::RoutineFramePool::KeptCount();
    }).join();
    EXPECT_EQ(before, 0u);
    EXPECT_GE(afterFirst, 3u) << "one refill serves the next routines too";
    // All 200 routines were alive together, so 200 different addresses means no frame was handed
    // out twice.
    EXPECT_EQ(frames.size(), 200u);
    EXPECT_GE(afterAll, 200u) << "every ended routine's frame is kept";
}

}  // namespace
