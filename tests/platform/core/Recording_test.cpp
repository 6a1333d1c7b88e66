// Recording a run's pointer input and frame times, and reading it back.
#include <filesystem>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PointerRecorder.h"
#include "platform/core/ScriptedPointer.h"

using platform::PointerAction;
using platform::PointerRecorder;
using platform::ScriptedPointer;

namespace coretest {
namespace {

class RecordingTest : public CoreTest {};

TEST_F(RecordingTest, AFrameRecordsItsTimeAndTheEventsItTookIn) {
    PointerRecorder recorder({540, 960});
    Rt().SetPointerRecorder(&recorder);
    const std::vector<float> times = {0.016f, 0.021f, 0.009f, 0.033f};
    for (size_t i = 0; i < times.size(); ++i) {
        // Queued ahead of the Step, so the step with index 1 takes it in. Frames are numbered from
        // 1, which makes that frame 2.
        if (i == 1) Rt().GetPointer().Queue({PointerAction::Press, {10, 20}});
        if (i == 3) {
            Rt().GetPointer().Queue({PointerAction::Move, {15, 20}});
            Rt().GetPointer().Queue({PointerAction::Release, {15, 21}});
        }
        Rt().Step(times[i]);
    }
    // The runtime was handed the bare address of a local, so it is detached before that local goes
    // out of scope.
    Rt().SetPointerRecorder(nullptr);
    const ScriptedPointer& script = recorder.Script();
    EXPECT_EQ(script.FrameTimes(), times);
    ASSERT_EQ(script.Events().size(), 3u);
    EXPECT_EQ(script.Events()[0].frame, 2u);
    EXPECT_EQ(script.Events()[1].frame, 4u);
    EXPECT_EQ(script.Events()[2].event.action, PointerAction::Release);
    EXPECT_EQ(script.Screen(), glm::ivec2(540, 960));
}

TEST_F(RecordingTest, ASavedRecordingReadsBackAsTheSameScript) {
    PointerRecorder recorder({600, 800});
    recorder.RecordFrame(1, 0.02f, {});
    recorder.RecordFrame(2, 0.0125f, {{PointerAction::Press, {1.5f, 2.25f}}});
    recorder.RecordFrame(3, 0.04f, {{PointerAction::Release, {3.0f, 4.0f}}});
    const auto path = (std::filesystem::temp_directory_path() / "hubrush-recording-test.json").string();
    std::string error;
    ASSERT_TRUE(recorder.Save(path, error)) << error;
    const ScriptedPointer back = ScriptedPointer::FromFile(path);
    // The script is already in memory, so the file goes before the checks; a failing ASSERT
    // returns at once and would leave it behind.
    std::filesystem::remove(path);
    EXPECT_EQ(back.Screen(), glm::ivec2(600, 800));
    EXPECT_EQ(back.FrameTimes(), recorder.Script().FrameTimes());
    ASSERT_EQ(back.Events().size(), 2u);
    EXPECT_EQ(back.Events()[0].frame, 2u);
    // 1.5 and 2.25 are exact in binary, so the comparison can be exact after the trip through
    // text.
    EXPECT_EQ(back.Events()[0].event.position, glm::vec2(1.5f, 2.25f));
    EXPECT_FLOAT_EQ(back.FrameTime(2, 1.0f), 0.0125f);
    EXPECT_FLOAT_EQ(back.FrameTime(4, 1.0f), 1.0f) << "past the recording: the fallback";
    // A failed save returns false and names the path in the error text instead of throwing.
    EXPECT_FALSE(recorder.Save("/nonexistent-folder/rec.json", error));
    EXPECT_NE(error.find("/nonexistent-folder/rec.json"), std::string::npos);
}

TEST_F(RecordingTest, BadFrameTimesAndScreensNameTheirField) {
    struct Case {
        const char* text;
        const char* path;
    };
    // Paths count elements from 0, so /frameTimes/1 is the second time. A bad screen is reported
    // as the whole field, even when just one of its numbers is wrong.
    const Case cases[] = {
        {R"({"events": [], "frameTimes": [0.01, -1]})", "/frameTimes/1"},
        {R"({"events": [], "frameTimes": [0.01, 1e30]})", "/frameTimes/1"},
        {R"({"events": [], "frameTimes": "fast"})", "/frameTimes"},
        {R"({"events": [], "screen": [540]})", "/screen"},
        {R"({"events": [], "screen": [540, 1e12]})", "/screen"},
        {R"({"events": [], "screen": [540.5, 960]})", "/screen"},
    };
    for (const Case& c : cases) {
        try {
            // This has to throw. If it returns, ADD_FAILURE notes the text and the loop goes on to
            // the remaining cases; an exception of another type is not caught here and fails the
            // test.
            ScriptedPointer::FromJsonText(c.text, "rec.json");
            ADD_FAILURE() << c.text;
        } catch (const platform::DataFileError& e) {
            EXPECT_EQ(e.File(), "rec.json") << c.text;
            EXPECT_EQ(e.JsonPath(), c.path) << c.text;
        }
    }
}

}  // namespace
}  // namespace coretest
