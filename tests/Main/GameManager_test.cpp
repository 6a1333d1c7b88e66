/*
 * Checks how GameManager turns start, failure and completion into flags, input and notifications.
 * The fake level data, collector and listener all write to one journal, so a test can compare the
 * order of calls across them. Tests load a level first, which creates and injects a manager;
 * Start, Fail and Complete then reach it through the interfaces in the DI container.
 * Registrations, subscriptions and the input switch outlive a single test, so the fixture undoes
 * them at the end.
 */
#include "Main/GameManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/DI/DIContainer.h"
#include "Engine/GameStatue.h"
#include "Engine/ILevelCompleted.h"
#include "Engine/ILevelFailed.h"
#include "Engine/ILevelStarted.h"
#include "Engine/Input/ControllerInputs.h"
#include "Engine/RuntimeFixture.h"

using Engine::DI::DIContainer;
using Engine::Input::ControllerInputs;

namespace {

// One list for the whole process, made on first use; SetUp empties it so that no lines carry over
// between tests.
std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// The levels follow from the count of completions: none gives player level 1 and id 0, one gives 2
// and 1. A second completion that slips through would show in the count.
struct FakeLevelsData : Main::Level::ILevelsData, Engine::DI::TrackedObject {
    int completed = 0;
    int playerLevel() const override { return 1 + completed; }
    int idLevel() const override { return completed; }
    bool isTestingMode() const override { return false; }
    int indexTestLevel() const override { return 0; }
    void LevelFailed() override { Journal().push_back("data.failed"); }
    void LevelCompleted() override {
        ++completed;
        Journal().push_back("data.completed");
    }
};

// A component rather than a plain object, so it is destroyed with its scene as the reload test
// needs. The reason is joined to the word, so a loss with reason 0 reads "collector.lose0".
class FakeCollector : public platform::Behaviour, public IGameEventCollector {
public:
    void MakeStarted() override { Journal().push_back("collector.started"); }
    void MakeLose(int reason) override { Journal().push_back("collector.lose" + std::to_string(reason)); }
    void MakeWin() override { Journal().push_back("collector.win"); }
};

struct StateListener : Engine::ILevelStarted, Engine::ILevelFailed, Engine::ILevelCompleted, Engine::DI::TrackedObject {
    const FakeLevelsData* data = nullptr;
    void LevelStarted() override { Journal().push_back("listener.started"); }
    void LevelFailed() override { Journal().push_back("listener.failed"); }
    // Reads the player level at the moment of the call. "at level 2" therefore proves that the
    // progress had already moved on when listeners were told.
    void LevelCompleted() override {
        Journal().push_back("listener.completed at level " + std::to_string(data->playerLevel()));
    }
};

class GameManagerTest : public gametest::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Journal().clear();
        ControllerInputs::s_EnableInputs = false;
        DIContainer::RegisterAsSingle<Main::Level::ILevelsData>(&data);
        // The listener follows this pointer on completion, so it is set before the listener is
        // subscribed.
        listener.data = &data;
        Engine::GameStatue<Engine::ILevelStarted>::Subscribe(&listener);
        Engine::GameStatue<Engine::ILevelFailed>::Subscribe(&listener);
        Engine::GameStatue<Engine::ILevelCompleted>::Subscribe(&listener);
    }
    // The container and GameStatue hold addresses of fixture members, so these are taken out
    // before the members are destroyed. The three IMake singletons come from the manager that
    // LoadLevel injected.
    void TearDown() override {
        Engine::GameStatue<Engine::ILevelStarted>::Unsubscribe(&listener);
        Engine::GameStatue<Engine::ILevelFailed>::Unsubscribe(&listener);
        Engine::GameStatue<Engine::ILevelCompleted>::Unsubscribe(&listener);
        DIContainer::ResetSingleton<Main::Level::ILevelsData>();
        DIContainer::Clear<IGameEventCollector>();
        DIContainer::ResetSingleton<Engine::IMakeStarted>();
        DIContainer::ResetSingleton<Engine::IMakeFailed>();
        DIContainer::ResetSingleton<Engine::IMakeCompleted>();
        ControllerInputs::s_EnableInputs = false;
        RuntimeTest::TearDown();
    }
    // A fresh load of the main scene: collector, manager, injection.
    GameManager& LoadLevel(bool withCollector = true) {
        // Loading an empty scene destroys the objects of the level before, including its manager
        // and collector.
        runtime->LoadSceneFromJson("Main", R"({"objects":[]})");
        if (withCollector) DIContainer::Register<IGameEventCollector>(&MakeComponent<FakeCollector>("collector"));
        auto& manager = MakeComponent<GameManager>("manager");
        // Injection comes last, when the collector is already registered and the manager can find
        // it.
        manager.Inject();
        return manager;
    }
    // The three calls go through the container, not to the manager directly, so they work only
    // after LoadLevel has injected one.
    static void Start() { DIContainer::GetAsSingle<Engine::IMakeStarted>()->MakeStarted(); }
    static void Fail() { DIContainer::GetAsSingle<Engine::IMakeFailed>()->MakeFailed(); }
    static void Complete() { DIContainer::GetAsSingle<Engine::IMakeCompleted>()->MakeCompleted(); }

    FakeLevelsData data;
    StateListener listener;
};

}  // namespace

TEST_F(GameManagerTest, CompletionThenFailureRecordsOnlyTheCompletion) {
    LoadLevel();
    Start();
    Complete();
    Fail();
    EXPECT_TRUE(GameManager::IsCompleted());
    EXPECT_FALSE(GameManager::IsFailed());
    // On completion the collector comes first, then the data, then the listener. The late Fail
    // leaves neither a line nor a flag.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"collector.started", "listener.started", "collector.win",
                                                   "data.completed", "listener.completed at level 2"}));
}

TEST_F(GameManagerTest, FailureReportsReasonZeroAndLeavesProgress) {
    LoadLevel();
    Start();
    Fail();
    // The first end decides here too: completing after a failure changes no flag and leaves the
    // progress at 0.
    Complete();
    EXPECT_TRUE(GameManager::IsFailed());
    EXPECT_FALSE(GameManager::IsCompleted());
    EXPECT_EQ(data.completed, 0);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"collector.started", "listener.started", "collector.lose0",
                                                   "data.failed", "listener.failed"}));
}

TEST_F(GameManagerTest, CompletingTwiceAdvancesTheProgressOnce) {
    LoadLevel();
    Start();
    Complete();
    // The second call must be ignored, or the player would skip a level.
    Complete();
    EXPECT_EQ(data.completed, 1);
}

TEST_F(GameManagerTest, FlagsAndInputSwitchThroughOneLevel) {
    LoadLevel();
    struct Row {
        bool started, playing, finished, input;
    };
    // Reads the static flags afresh on each call, so every row shows the state at that step.
    auto row = [] {
        return Row{GameManager::IsStarted(), GameManager::IsPlaying(), GameManager::isFinished(),
                   ControllerInputs::s_EnableInputs};
    };
    // Compares field by field, so a failure names the flag as well as the step.
    auto expect = [&](Row want, const char* when) {
        Row got = row();
        EXPECT_EQ(got.started, want.started) << when;
        EXPECT_EQ(got.playing, want.playing) << when;
        EXPECT_EQ(got.finished, want.finished) << when;
        EXPECT_EQ(got.input, want.input) << when;
    };
    expect({false, false, false, false}, "before the start");
    Start();
    expect({true, true, false, true}, "started");
    Fail();
    // Started stays true after the end; playing and input go off together as finished comes on.
    expect({true, false, true, false}, "failed");
}

TEST_F(GameManagerTest, NewSceneLoadStartsIdle) {
    LoadLevel();
    Start();
    Complete();
    ASSERT_TRUE(GameManager::isFinished());
    // The flags are read through static calls, so a new manager has to clear what the finished
    // level left behind.
    LoadLevel();
    EXPECT_FALSE(GameManager::IsStarted());
    EXPECT_FALSE(GameManager::IsCompleted());
    EXPECT_FALSE(GameManager::IsFailed());
}

TEST_F(GameManagerTest, ReloadedSceneReportsToItsOwnCollector) {
    LoadLevel();
    Start();
    Complete();
    LoadLevel();  // the first collector is destroyed with its scene
    // Emptied so that the first line can only come from the second level's start.
    Journal().clear();
    Start();
    EXPECT_EQ(Journal().front(), "collector.started");
    EXPECT_TRUE(exceptions.empty());
}

TEST_F(GameManagerTest, WithoutACollectorTheLevelStillPlays) {
    LoadLevel(/*withCollector=*/false);
    Start();
    Complete();
    EXPECT_TRUE(GameManager::IsCompleted());
    // The other steps keep their order; only the collector's lines are absent.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"listener.started", "data.completed", "listener.completed at level 2"}));
}

TEST_F(GameManagerTest, FailureBeforeAnyStartIsNotReported) {
    LoadLevel();
    Fail();
    EXPECT_TRUE(GameManager::IsFailed());
    // The failure still sets its flag and reaches the data and the listener; only the collector is
    // left out, since it had no start to match.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"data.failed", "listener.failed"}));
}

TEST_F(GameManagerTest, ManagerIsTheSingletonOfItsScene) {
    auto& first = LoadLevel();
    EXPECT_TRUE(first.isInited());
    // Compared before the second load, which destroys the first manager.
    EXPECT_EQ(&GameManager::Instance(), &first);
    auto& second = LoadLevel();
    EXPECT_EQ(&GameManager::Instance(), &second);
}
