/*
 * Checks how the manager turns saved progress into a running level. When enabled, it reads the
 * index from ILevelsData, takes that template from ILevelsGroup, copies it under the contents
 * object, initializes the copy and tells its subscribers. In testing mode a level already placed
 * in the scene is played instead of a copy. Fakes of both interfaces are registered before the
 * scene is loaded, and the manager starts disabled, so a test can choose the index and subscribe
 * first.
 */
#include "Main/Level/LevelsManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/DI/DIContainer.h"
#include "Engine/DI/TrackedObject.h"
#include "Engine/RuntimeFixture.h"
#include "Main/Level/ILevelsData.h"
#include "Main/Level/ILevelsGroup.h"
#include "Main/Level/Level.h"
#include "Main/Level/LevelInfoSO.h"
#include "platform/core/Exceptions.h"

namespace {

using Engine::DI::DIContainer;
using Main::Level::ILevel;
using Main::Level::ILevelsManager;
using Main::Level::LevelLoadedAction;
using Main::Level::LevelsManager;

// A level whose set-up only records that it ran.
class TestLevel : public Main::Level::Level {
public:
    static void Describe(platform::TypeBuilder<TestLevel>& t) { t.Base<Main::Level::Level>(); }
    void Initialize(ILevelsManager* levelsManager) override {
        initializedBy = levelsManager;
        loadedDuringInitialize = levelsManager->isLevelLoaded();
        ++initializations;
    }
    ILevelsManager* initializedBy = nullptr;
    // Starts true, so a false value afterwards proves both that Initialize ran and that the
    // manager did not yet count the level as loaded.
    bool loadedDuringInitialize = true;
    int initializations = 0;
};

struct FakeLevelsData : Main::Level::ILevelsData, Engine::DI::TrackedObject {
    bool testing = false;
    int index = 0;
    int test = 0;
    int playerLevel() const override { return index + 1; }
    // Testing mode replaces the saved index here, as it does in LevelsData, so the manager needs
    // no choice of its own between the two.
    int idLevel() const override { return testing ? test : index; }
    bool isTestingMode() const override { return testing; }
    int indexTestLevel() const override { return test; }
    void LevelFailed() override {}
    void LevelCompleted() override {}
};

struct FakeGroup : Main::Level::ILevelsGroup, Engine::DI::TrackedObject {
    std::vector<platform::Ref<platform::SceneObject>> levels;
    int totalLevels() const override { return static_cast<int>(levels.size()); }
    platform::Ref<platform::SceneObject> GetLevelTemplate(int id) const override {
        // Throws the same error as LevelsContainer's group for an index outside the list.
        if (id < 0 || id >= totalLevels()) throw platform::ArgumentOutOfRangeException("");
        return levels[static_cast<size_t>(id)];
    }
};

class LevelsManagerTest : public gametest::RuntimeTest {
protected:
    // Set in the constructor so that it is in place before the base SetUp runs.
    LevelsManagerTest() { assetRoot = std::string(HUBRUSH_TEST_ASSETS) + "/battle"; }
    void SetUp() override {
        RuntimeTest::SetUp();
        // Slot 0 is empty on purpose and slot 1 holds a real template, so a test picks success or
        // failure by its index.
        group.levels = {nullptr, &runtime->Templates().Get("levels/TestLevel.json")};
        // The fakes are members of the fixture and are registered by plain pointer, so TearDown
        // must reset both registrations before the fixture is destroyed.
        DIContainer::RegisterAsSingle<Main::Level::ILevelsData>(&data);
        DIContainer::RegisterAsSingle<Main::Level::ILevelsGroup>(&group);
    }
    void TearDown() override {
        // The scene goes first, while the fakes its manager may use are still registered.
        env.reset();
        DIContainer::ResetSingleton<Main::Level::ILevelsData>();
        DIContainer::ResetSingleton<Main::Level::ILevelsGroup>();
        RuntimeTest::TearDown();
    }
    // The manager starts disabled so a test can subscribe before it loads.
    LevelsManager& Load(const std::string& extra = "") {
        // The extra text is pasted straight after the last object of the list, so it must begin
        // with a comma.
        env->LoadObjects(R"({"id": "contents", "name": "Contents"},
            {"name": "Levels", "components": [{"type": "Main.Level.LevelsManager", "enabled": false,
                                                "_levelsContents": {"ref": "contents"}}]})" + extra);
        return *runtime->FindFirstComponent<LevelsManager>();
    }
    size_t LevelsUnderContents() { return env->Root("Contents").Node().ChildCount(); }

    FakeLevelsData data;
    FakeGroup group;
};

TEST_F(LevelsManagerTest, CopiesTheTemplateOfTheSavedProgressUnderTheContentsAndInitializesIt) {
    data.index = 1;
    auto& manager = Load();
    EXPECT_EQ(manager.levelInfo(), nullptr);
    manager.SetEnabled(true);
    ASSERT_TRUE(manager.isLevelLoaded());
    ASSERT_EQ(LevelsUnderContents(), 1u);
    auto* level = dynamic_cast<TestLevel*>(manager.level());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(&level->Owner().Node().Parent()->Owner(), &env->Root("Contents"));
    EXPECT_EQ(level->initializedBy, &manager);
    EXPECT_FALSE(level->loadedDuringInitialize);
    // The same address means the level refers to the shared asset and not to a copy of it.
    EXPECT_EQ(manager.levelInfo().Get(), &runtime->Assets().Load<Main::Level::LevelInfoSO>("TestLevelInfo"));
    EXPECT_EQ(manager.totalLevels(), 2);
}

struct TestingMode {
    const char* name;
    bool levelInScene;
    // Children expected under the contents object. A placed level stays where it is, so it counts
    // as 0.
    size_t copies;
};

class LevelsManagerTestingMode : public LevelsManagerTest, public ::testing::WithParamInterface<TestingMode> {};

TEST_P(LevelsManagerTestingMode, PlaysALevelPlacedInTheSceneOrCopiesTheTestLevel) {
    data.testing = true;
    // The saved index stays at 0, the empty slot, so a copied level can only come from the test
    // index.
    data.test = 1;
    auto& manager = Load(GetParam().levelInScene ? R"(, {"name": "Placed", "components": [{"type": "Test.Level"}]})" : "");
    manager.SetEnabled(true);
    EXPECT_EQ(LevelsUnderContents(), GetParam().copies);
    ASSERT_NE(manager.level(), nullptr);
    EXPECT_EQ(manager.level()->Owner().Name(), GetParam().levelInScene ? "Placed" : "Test Level");
    // A placed level is initialized once by the manager, just like a copied one.
    EXPECT_EQ(dynamic_cast<TestLevel*>(manager.level())->initializations, 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelsManagerTestingMode,
                         ::testing::Values(TestingMode{"WithALevelInTheScene", true, 0},
                                           TestingMode{"WithoutALevelInTheScene", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelsManagerTest, AnEmptyTemplateSlotIsANullReferenceWithItsMessage) {
    data.index = 0;
    // The error raised while loading does not leave SetEnabled; the runtime collects it in
    // exceptions.
    Load().SetEnabled(true);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("Level has a null value!..."), std::string::npos) << exceptions[0];
    EXPECT_EQ(LevelsUnderContents(), 0u);
}

TEST_F(LevelsManagerTest, MissingRegistrationsAreNullReferences) {
    // Only the group is missing, while the level data stays registered. Loading then ends in a
    // collected error, but totalLevels(), called directly, throws to its caller.
    DIContainer::ResetSingleton<Main::Level::ILevelsGroup>();
    auto& manager = Load();
    manager.SetEnabled(true);
    EXPECT_FALSE(manager.isLevelLoaded());
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("NullReference"), std::string::npos) << exceptions[0];
    EXPECT_THROW(manager.totalLevels(), platform::NullReferenceException);
}

TEST_F(LevelsManagerTest, SubscribersBeforeTheLoadAreCalledOnceInOrderAndLaterOnesAtOnce) {
    data.index = 1;
    auto& manager = Load();
    std::vector<std::string> calls;
    auto first = [&](ILevel&) { calls.push_back(std::string("first, loaded ") + (manager.isLevelLoaded() ? "yes" : "no")); };
    // Kept in a variable so that the very same action can be subscribed twice; the second time
    // adds nothing, as the single "first" entry shows.
    LevelLoadedAction firstAction(std::function<void(ILevel&)>{first});
    manager.SubscribeLevelLoaded(firstAction);
    manager.SubscribeLevelLoaded(firstAction);  // the same action again
    manager.SubscribeLevelLoaded(LevelLoadedAction(std::function<void(ILevel&)>{[&](ILevel&) { calls.push_back("second"); }}));
    manager.SetEnabled(true);
    // The callbacks run before isLevelLoaded() turns true, so a subscriber has to use the level it
    // is handed instead of asking the manager.
    EXPECT_EQ(calls, (std::vector<std::string>{"first, loaded no", "second"}));
    calls.clear();
    // The level is loaded by now, so this runs inside the subscribe call itself, and the level
    // already has its info.
    manager.SubscribeLevelLoaded(LevelLoadedAction(std::function<void(ILevel&)>{[&](ILevel& l) {
        calls.push_back(l.levelInfo() ? "late with info" : "late");
    }}));
    EXPECT_EQ(calls, (std::vector<std::string>{"late with info"}));
    // An empty action is refused at once, even though the level is already loaded.
    EXPECT_THROW(manager.SubscribeLevelLoaded(LevelLoadedAction()), platform::ArgumentNullException);
}

// A listener identified by (target, member function), as engine objects
// subscribe.
struct Announcements : Engine::DI::TrackedObject {
    int heard = 0;
    void OnLoaded(ILevel&) { ++heard; }
    void OnLoadedToo(ILevel&) { ++heard; }
};

TEST_F(LevelsManagerTest, TheSameMemberFunctionOfOneTargetIsKeptOnceAndAnotherIsAdded) {
    data.index = 1;
    auto& manager = Load();
    Announcements a, b;
    // Target and function together identify an action. The repeated pair is dropped, so a hears
    // two calls, one per function, and b hears one although it shares its function with a.
    manager.SubscribeLevelLoaded(LevelLoadedAction(&a, &Announcements::OnLoaded));
    manager.SubscribeLevelLoaded(LevelLoadedAction(&a, &Announcements::OnLoaded));
    manager.SubscribeLevelLoaded(LevelLoadedAction(&a, &Announcements::OnLoadedToo));
    manager.SubscribeLevelLoaded(LevelLoadedAction(&b, &Announcements::OnLoaded));
    manager.SetEnabled(true);
    EXPECT_EQ(a.heard, 2);
    EXPECT_EQ(b.heard, 1);
}

}  // namespace

// Gives the component the type name by which the scene text above asks for it.
PLATFORM_REGISTER_COMPONENT(TestLevel, "Test.Level")
