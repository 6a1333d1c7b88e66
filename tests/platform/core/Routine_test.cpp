/*
 * Drives a fixture runtime frame by frame to pin down when a host component's routines start,
 * suspend, resume and end. SetUp loads one object and adds a Host to it; the tests start
 * coroutines on that host, advance time with Frame, then read what the coroutine bodies wrote into
 * a local vector or counter. The bodies hold references to those locals, so a local has to outlive
 * the last resumption that touches it. Expected counts rest on a frame being 1/60 s of game time.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"

using namespace coretest;

namespace {

class Host : public platform::Behaviour {};

class Routines : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        LoadJson(R"({"objects": [{"name": "Host"}]})");
        // The pointer is good only while this scene stays loaded. A test that loads another scene
        // frees the component and must not use host afterwards.
        host = &Rt().FindObjectByName("Host")->AddComponent<Host>();
    }
    Host* host = nullptr;
};

platform::Routine Steps(std::vector<std::string>& out, float wait) {
    out.push_back("first");
    co_await platform::Wait(wait);
    out.push_back("second");
    co_await platform::Wait(wait);
    out.push_back("third");
}

// Counts before it suspends, so the run inside StartRoutine is included: after Frame(3) the
// counter is 1 + 3 = 4.
platform::Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await platform::NextFrame();
    }
}

}  // namespace

TEST_F(Routines, TheFirstStepRunsInsideStart) {
    std::vector<std::string> out;
    host->StartRoutine(Steps(out, 0.5f));
    EXPECT_EQ(out, std::vector<std::string>{"first"});
}

TEST_F(Routines, AWaitResumesOnceThatMuchGameTimeHasPassed) {
    std::vector<std::string> out;
    host->StartRoutine(Steps(out, 0.5f));
    Frame(29);  // 29/60 s
    EXPECT_EQ(out.size(), 1u);
    Frame(1);  // 30/60 s
    EXPECT_EQ(out.size(), 2u);
    // The second wait counts from the resumption in frame 30, so it ends in frame 60.
    Frame(30);
    EXPECT_EQ(out.size(), 3u);
}

TEST_F(Routines, AWaitNeverEndsWhileTheTimeScaleIsZero) {
    std::vector<std::string> out;
    host->StartRoutine(Steps(out, 0.5f));
    // The wait is already pending when the scale drops. The 120 frames add no game time, so the
    // full 0.5 s is still owed afterwards and takes 30 more frames.
    Rt().GetTime().SetTimeScale(0.0f);
    Frame(120);
    EXPECT_EQ(out.size(), 1u);
    Rt().GetTime().SetTimeScale(1.0f);
    Frame(30);
    EXPECT_EQ(out.size(), 2u);
}

TEST_F(Routines, AWaitOfZeroResumesInTheNextFrame) {
    std::vector<std::string> out;
    host->StartRoutine(Steps(out, 0.0f));
    EXPECT_EQ(out.size(), 1u);
    Frame();
    EXPECT_EQ(out.size(), 2u);
    Frame();
    EXPECT_EQ(out.size(), 3u);
}

TEST_F(Routines, StoppingByHandleEndsItAndStoppingAFinishedOneDoesNothing) {
    int ticks = 0;
    auto h = host->StartRoutine(Forever(ticks));
    Frame(3);
    EXPECT_EQ(ticks, 4);
    host->StopRoutine(h);
    Frame(3);
    EXPECT_EQ(ticks, 4);
    EXPECT_FALSE(host->IsRoutineRunning(h));
    host->StopRoutine(h);  // again: nothing happens

    // A stale handle never stops a routine that reuses the slot.
    int other = 0;
    // The start gives one tick and the frame below a second, so 2 shows that the old handle did
    // not reach this routine.
    host->StartRoutine(Forever(other));
    host->StopRoutine(h);
    Frame();
    EXPECT_EQ(other, 2);
}

TEST_F(Routines, AllRoutinesOfAHostEndWhenItsObjectIsDeactivatedOrDestroyed) {
    int a = 0, b = 0;
    host->StartRoutine(Forever(a));
    host->Owner().SetActive(false);
    Frame(2);
    EXPECT_EQ(a, 1);

    host->Owner().SetActive(true);
    host->StartRoutine(Forever(b));
    Rt().Destroy(&host->Owner());
    Frame(2);
    EXPECT_EQ(b, 2) << "runs in the frame the destruction was requested, then ends";
    EXPECT_EQ(Rt().Routines().ActiveCount(), 0u);
}

TEST_F(Routines, StopAllEndsEveryRoutineOfItsHostHoweverMany) {
    for (const int count : {3, 8, 9, 20}) {
        // Sized before the first start because each Forever keeps a reference to its element;
        // growing the vector later would leave those references dangling.
        std::vector<int> ticks(static_cast<size_t>(count), 0);
        for (int& t : ticks) host->StartRoutine(Forever(t));
        ASSERT_EQ(Rt().Routines().ActiveCount(), static_cast<size_t>(count));
        host->StopAllRoutines();
        EXPECT_EQ(Rt().Routines().ActiveCount(), 0u) << count;
        Frame(2);
        for (int t : ticks) EXPECT_EQ(t, 1) << count;
    }
}

TEST_F(Routines, StopAllEndsThemInTheOrderTheyStarted) {
    struct Noted {
        std::vector<int>& out;
        int id;
        // Runs when the coroutine frame holding the object is destroyed, so the vector records the
        // order in which suspended routines are torn down.
        ~Noted() { out.push_back(id); }
    };
    std::vector<int> ended;
    auto held = [&](int id) -> platform::Routine {
        Noted noted{ended, id};
        for (;;) co_await platform::NextFrame();
    };
    for (int id = 1; id <= 20; ++id) host->StartRoutine(held(id));
    host->StopAllRoutines();
    std::vector<int> expected(20);
    for (int i = 0; i < 20; ++i) expected[static_cast<size_t>(i)] = i + 1;
    EXPECT_EQ(ended, expected);
}

TEST_F(Routines, DisablingTheHostComponentKeepsItsRoutinesRunning) {
    int ticks = 0;
    host->StartRoutine(Forever(ticks));
    host->SetEnabled(false);
    Frame(2);
    EXPECT_EQ(ticks, 3);
}

TEST_F(Routines, ARoutineCanStartAnotherAndWaitForIt) {
    std::vector<std::string> out;
    auto outer = [&]() -> platform::Routine {
        out.push_back("outer");
        // The inner routine's first step runs inside this call, which puts "first" in the list
        // before the outer one suspends.
        auto inner = host->StartRoutine(Steps(out, 0.1f));
        co_await platform::WaitFor(inner);
        out.push_back("outer done");
    };
    host->StartRoutine(outer());
    Frame(30);
    EXPECT_EQ(out, (std::vector<std::string>{"outer", "first", "second", "third", "outer done"}));
}

TEST_F(Routines, ARoutineThatStopsItsOwnHostEndsCleanly) {
    int steps = 0;
    // The captures live in the closure object, not in the coroutine frame, so the lambda has to be
    // a named local that outlasts the routine. Steps reaches 1 at the start and 2 in the first
    // frame; after the deactivation the body still runs on to its next co_await and is not resumed
    // from there.
    auto self = [&]() -> platform::Routine {
        ++steps;
        co_await platform::NextFrame();
        ++steps;
        host->Owner().SetActive(false);  // ends this very routine
        co_await platform::NextFrame();
        ++steps;
    };
    host->StartRoutine(self());
    Frame(3);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(Rt().Routines().ActiveCount(), 0u);
}

TEST_F(Routines, ARoutineWhoseHostIsFreedDuringItsStepEndsCleanly) {
    int steps = 0;
    auto replacer = [&]() -> platform::Routine {
        ++steps;
        co_await platform::NextFrame();
        // Replacing the scene frees the host while this step runs.
        LoadJson(R"({"objects": [{"name": "Other"}]})");
        // Only the captured counter is touched from here on, since host now points to a freed
        // component.
        ++steps;
        co_await platform::NextFrame();
        ++steps;
    };
    host->StartRoutine(replacer());
    Frame(3);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(Rt().Routines().ActiveCount(), 0u);
}

TEST_F(Routines, AnExceptionInAStepIsLoggedAndEndsOnlyThatRoutine) {
    int ticks = 0;
    auto bad = []() -> platform::Routine {
        co_await platform::NextFrame();
        throw platform::IndexOutOfRangeException("step failed");
    };
    host->StartRoutine(bad());
    host->StartRoutine(Forever(ticks));
    Frame(2);
    EXPECT_EQ(ticks, 3);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("IndexOutOfRangeException: step failed"), std::string::npos);
}

namespace {
// The name is taken by value so that the coroutine frame owns it. A reference to the caller's
// temporary string would dangle once the first wait suspends.
platform::Routine Note(std::vector<std::string>& out, std::string name, float wait) {
    co_await platform::Wait(wait);
    out.push_back(name);
}
platform::Routine NoteEachFrame(std::vector<std::string>& out, std::string name) {
    for (;;) {
        co_await platform::NextFrame();
        out.push_back(name);
    }
}
}  // namespace

// Routines due in one frame resume in the order they were started into the
// scheduler's slots, whether they waited on time or for a frame, and however
// their resume times compare.
TEST_F(Routines, RoutinesDueInOneFrameResumeInSlotOrderWhateverTheyWaitedOn) {
    // The 0.19 s wait spans 11.4 frames and the 0.2 s one 12, so both come due in frame 12.
    // Sorting by resume time would put "earlier time" first, and slot order puts it last.
    std::vector<std::string> out;
    host->StartRoutine(Note(out, "later time", 0.2f));
    host->StartRoutine(NoteEachFrame(out, "each frame"));
    host->StartRoutine(Note(out, "earlier time", 0.19f));
    Frame(11);  // 11/60 s: neither wait is over
    // Drops the 11 entries the frame-by-frame routine has written so far.
    out.clear();
    Frame();  // 12/60 s: both are
    EXPECT_EQ(out, (std::vector<std::string>{"later time", "each frame", "earlier time"}));
}

// A stopped wait leaves nothing behind that could resume the routine that
// takes its slot next, and many stopped long waits do not keep short ones
// from resuming on time.
TEST_F(Routines, AStoppedWaitNeitherResumesItsSlotsNextRoutineNorDelaysOthers) {
    std::vector<std::string> out;
    auto first = host->StartRoutine(Note(out, "stopped", 0.1f));
    host->StopRoutine(first);
    host->StartRoutine(Note(out, "next in the slot", 1.0f));
    for (int i = 0; i < 1000; ++i) host->StopRoutine(host->StartRoutine(Note(out, "long", 100.0f + i)));
    host->StartRoutine(Note(out, "short", 0.5f));
    Frame(30);  // 0.5 s
    EXPECT_EQ(out, std::vector<std::string>{"short"});
    Frame(30);  // 1 s
    EXPECT_EQ(out, (std::vector<std::string>{"short", "next in the slot"}));
}
