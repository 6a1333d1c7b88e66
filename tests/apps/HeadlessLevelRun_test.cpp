// One run of the game's start-up with the shipped settings: the first scene
// loads, the integrations start after it, a level is won, the scene reloads
// for the next level, which is lost; then the outbox of each service holds
// exactly the calls made, in order, and no API key appears anywhere.

#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/DI/DIContainer.h"
#include "Engine/IMakeCompleted.h"
#include "Engine/IMakeFailed.h"
#include "Engine/IMakeStarted.h"
#include "Engine/RuntimeFixture.h"
#include "Main/GameEventCollector.h"
#include "Main/Level/LevelsContainer.h"
#include "Main/Level/LevelsData.h"
#include "apps/AppsIntegration.h"
#include "apps/AppsSettings.h"
#include "platform/core/Application.h"
#include "platform/core/LoadContext.h"

using Engine::DI::DIContainer;
using Lines = std::vector<std::string>;

namespace {

// RunLevels is not a shipped asset but the one SetUp adopts under that name, so the scene can be
// loaded only after SetUp has run. The two ref entries point at components of the objects listed
// above them.
constexpr const char* kMainScene = R"({"objects":[
    {"id": "manager", "components": [{"type": "GameManager"}]},
    {"id": "collector", "components": [{"type": "GameEventCollector"}]},
    {"id": "injector", "components": [{"type": "Main.DI.MonoInjector", "m_Dependencies": [
        {"asset": "LevelsData"}, {"asset": "RunLevels"},
        {"ref": "manager", "component": "GameManager"}, {"ref": "collector", "component": "GameEventCollector"}]}]}
]})";

// Prepares the runtime, the log capture and the level list, then offers helpers that play levels
// and read back what was sent. The level list and the runtime setups must be in place before
// LoadMain is called.
class HeadlessLevelRunTest : public gametest::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Subscribed before the runtime setups run, so their messages are caught too. The key
        // search at the end covers text and context of messages of every level, while infos keeps
        // only the Information texts.
        runtime->GetLog().Subscribe([this](const platform::LogMessage& m) {
            logText += m.text + " " + m.context + "\n";
            if (m.level == platform::LogLevel::Information) infos.push_back(m.text);
        });
        // Three designed levels, so the level numbers below do not depend on the shipped list.
        auto levels = std::make_unique<Main::Level::LevelsContainer>();
        platform::LoadContext ctx(runtime, "<test>");
        // Three null entries are enough to stand for three levels. Level() divides by the same 3,
        // so the two numbers must change together.
        levels->ReadJson(nlohmann::json::parse(R"({"m_LevelsGroup": [{"_levels": [null, null, null]}]})"), ctx);
        runtime->Assets().Adopt("RunLevels", std::move(levels));
        // What the game executable does with its runtime before the first scene.
        platform::Application::RunRuntimeSetups(*runtime, platform::ApplicationOptions{});
    }
    // The container is used through static calls, so what the scenes registered would otherwise
    // still be there for the next test. It is emptied before the base class tears down.
    void TearDown() override {
        DIContainer::ResetSingleton<Main::Level::ILevelsData>();
        DIContainer::ResetSingleton<Main::Level::ILevelsGroup>();
        DIContainer::ResetSingleton<Engine::IMakeStarted>();
        DIContainer::ResetSingleton<Engine::IMakeFailed>();
        DIContainer::ResetSingleton<Engine::IMakeCompleted>();
        DIContainer::Clear<IGameEventCollector>();
        RuntimeTest::TearDown();
    }

    void LoadMain() { runtime->LoadSceneFromJson("Main", kMainScene); }
    // Frames of a quarter second; the GUI pass runs in each.
    void Play(float seconds) {
        // The small margin stops a rounding error from adding a frame. Play(2.5f) gives 10 steps
        // and Play(1.25f) gives 5; a quarter is exact in binary, so the times can be expected as
        // exactly "2.5" and "1.25".
        for (float t = 0; t < seconds - 1e-4f; t += 0.25f) runtime->Step(0.25f);
    }
    // The eight start entries for the level about to be played.
    std::string Level() const {
        // Reads the live level data, so call it after the scene has loaded and before the level
        // ends. The text has no outer braces, which lets the test use it alone or append the
        // finish entries.
        auto* d = DIContainer::GetAsSingle<Main::Level::ILevelsData>();
        const int p = d->playerLevel(), id = d->idLevel();
        // The loop number is an integer division by the three levels: player levels 1 and 2 give
        // 0, and 3 would give 1. The random flag is 1 when the player level and level id differ.
        return R"("level_number":)" + std::to_string(p) + R"(,"level_name":"level_)" + std::to_string(id) +
               R"(","level_count":)" + std::to_string(id) + R"(,"level_diff":"easy","level_loop":)" +
               std::to_string(p / 3) + R"(,"level_random":)" + (p != id ? "1" : "0") +
               R"(,"level_type":"standard","game_mode":"standard")";
    }
    // A file that cannot be opened reads as an empty string, so a service that wrote nothing shows
    // up as a mismatch in the line comparison instead of an exception.
    std::string Outbox(const char* service) const {
        std::ifstream in(dataDir / "analytics" / (std::string(service) + ".jsonl"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Each recorded call is one line; the newline at the end of the file does not produce an extra
    // empty entry.
    Lines OutboxLines(const char* service) const {
        Lines lines;
        std::istringstream in(Outbox(service));
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    std::string logText;
    Lines infos;
};

// Judges the banner by the bounds of all vertices in the frame: nothing may lie above y = 919, and
// the drawing must reach from the left edge to x = 539. Any other GUI drawn higher up also makes
// this false.
bool BannerDrawnAtTheBottom() {
    const ImDrawData* data = ImGui::GetDrawData();
    if (!data) return false;
    // These starting values make an empty frame fail: minX stays at 1e9, which is not <= 1.
    float minY = 1e9f, minX = 1e9f, maxX = -1e9f;
    for (int l = 0; l < data->CmdListsCount; ++l)
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            minY = std::min(minY, v.pos.y);
            minX = std::min(minX, v.pos.x);
            maxX = std::max(maxX, v.pos.x);
        }
    return minY >= 919.0f && minX <= 1.0f && maxX >= 539.0f;
}

}  // namespace

TEST_F(HeadlessLevelRunTest, ALevelWonAndALevelLostReachEverySenderAndEveryOutbox) {
    LoadMain();
    ASSERT_TRUE(apps::AppsIntegration::isInited());
    // The streamed text is evaluated only when the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(exceptions.empty()) << exceptions.front();

    // Taken now because the second level's entries will differ, while the expected lines are put
    // together only at the end.
    const std::string first = Level();
    DIContainer::GetAsSingle<Engine::IMakeStarted>()->MakeStarted();
    Play(2.5f);
    DIContainer::GetAsSingle<Engine::IMakeCompleted>()->MakeCompleted();
    // The first scene asked for its banner before the integrations were up.
    EXPECT_FALSE(BannerDrawnAtTheBottom());

    // Loading the scene again moves play on to the next level, so the level text must be read
    // after this call and not before.
    LoadMain();  // the next level: the banner request now reaches the simulator
    const std::string second = Level();
    DIContainer::GetAsSingle<Engine::IMakeStarted>()->MakeStarted();
    Play(1.25f);
    DIContainer::GetAsSingle<Engine::IMakeFailed>()->MakeFailed();
    EXPECT_TRUE(BannerDrawnAtTheBottom());
    // One pause and return must leave PauseSession and ResumeSession in the first outbox, nothing
    // in the second, and a complete second connection in the third.
    runtime->SetAppPaused(true);
    runtime->SetAppPaused(false);
    ASSERT_TRUE(exceptions.empty()) << exceptions.front();

    // The finish entries continue the start entries of the same level. The time is the played
    // time, 10 frames of 0.25 seconds, written as text.
    const std::string won = "{" + first + R"(,"time":"2.5","result":"win","progress":100,"continue":0})";
    const std::string lost = "{" + second + R"(,"time":"1.25","reason":"0","result":"lose","progress":0,"continue":0})";
    // The key is recorded masked, with only its last four characters readable. Every reported
    // event is followed by its own SendEventsBuffer, and a ResumeSession is expected at start-up
    // even without a pause before it.
    EXPECT_EQ(OutboxLines("appmetrica"),
              (Lines{R"({"call":"Activate","apiKey":"********************************f94b","sessionTimeoutSec":50,)"
                     R"("logs":true,"handleFirstActivationAsUpdate":false,"statisticsSending":true,"locationTracking":false})",
                     R"({"call":"ResumeSession"})",
                     R"({"call":"ReportEvent","name":"level_start","parameters":{)" + first + "}}",
                     R"({"call":"SendEventsBuffer"})",
                     R"({"call":"ReportEvent","name":"level_finish","parameters":)" + won + "}",
                     R"({"call":"SendEventsBuffer"})",
                     R"({"call":"ReportEvent","name":"level_start","parameters":{)" + second + "}}",
                     R"({"call":"SendEventsBuffer"})",
                     R"({"call":"ReportEvent","name":"level_failed","parameters":)" + lost + "}",
                     R"({"call":"SendEventsBuffer"})",
                     R"({"call":"PauseSession"})",
                     R"({"call":"ResumeSession"})"}));
    // The two names count differently: the progression uses the player level, starting at Level_1,
    // while the design event id is one lower, starting at level_0.
    EXPECT_EQ(OutboxLines("gameanalytics"),
              (Lines{R"({"call":"Initialize"})",
                     R"({"call":"NewProgressionEvent","status":"start","progression":"Level_1"})",
                     R"({"call":"NewDesignEvent","eventId":"LevelDesign:Start:Level_level_0","customFields":{)" + first +
                         R"(},"mergeFields":false})",
                     R"({"call":"NewProgressionEvent","status":"complete","progression":"Level_1"})",
                     R"({"call":"NewDesignEvent","eventId":"LevelDesign:Complete:Level_level_0","customFields":)" + won +
                         R"(,"mergeFields":false})",
                     R"({"call":"NewProgressionEvent","status":"start","progression":"Level_2"})",
                     R"({"call":"NewDesignEvent","eventId":"LevelDesign:Start:Level_level_1","customFields":{)" + second +
                         R"(},"mergeFields":false})",
                     R"({"call":"NewProgressionEvent","status":"fail","progression":"Level_2"})",
                     R"({"call":"NewDesignEvent","eventId":"LevelDesign:Fail:Level_level_1","customFields":)" + lost +
                         R"(,"mergeFields":false})"}));
    // Kept as a list of its own because the same three calls are expected at start-up and again
    // after the pause.
    const Lines connect{R"({"call":"GetInstance","apiKey":"****************************W4J9"})",
                        R"({"call":"SetAppStoreType","store":"google play"})", R"({"call":"Connect"})"};
    Lines tenjin = connect;
    // The names are compared letter by letter, and the digit at the end is the player level, so
    // they must stay exactly as the sender writes them.
    for (const char* e : {"LevelStarte1", "LevelConmpleted1", "LevelStarte2", "LevelFailed2"})
        tenjin.push_back(std::string(R"({"call":"SendEvent","name":")") + e + "\"}");
    tenjin.insert(tenjin.end(), connect.begin(), connect.end());  // back from the pause
    EXPECT_EQ(OutboxLines("tenjin"), tenjin);

    Lines progress;
    for (const std::string& l : infos)
        if (l.rfind("Progress-Event", 0) == 0) progress.push_back(l);
    // Other Information lines come in between, so only those with the log sender's prefix are
    // kept. They show that this sender received the same four events as the services.
    EXPECT_EQ(progress, (Lines{"Progress-Event, ProgressionStatus: Started, progression: 1",
                               "Progress-Event, ProgressionStatus: Completed, progression: 1",
                               "Progress-Event, ProgressionStatus: Started, progression: 2",
                               "Progress-Event, ProgressionStatus: Failed, progression: 2, Reason: 0"}));

    // No key text in any log line or outbox.
    auto* settings = runtime->Assets().LoadResource<apps::AppsSettings>("AppsSettings");
    ASSERT_NE(settings, nullptr);
    for (const std::string& key : {settings->tenjinApiKey, settings->appMetricaInfo.ApiKey}) {
        // An empty key would be found at position 0 of any text, and a very short one could match
        // by chance, so the searches below need a key of some length.
        ASSERT_GE(key.size(), 8u);
        EXPECT_EQ(logText.find(key), std::string::npos) << "the log shows a key";
        for (const char* service : {"appmetrica", "gameanalytics", "tenjin"})
            EXPECT_EQ(Outbox(service).find(key), std::string::npos) << service << " shows a key";
    }
}
