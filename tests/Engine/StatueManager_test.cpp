/*
 * Checks a state manager that ends the current state before it starts the next one, and the
 * single-instance lookup beneath it. The test states append their calls to one global list, so the
 * order across several states can be compared.
 */
#include "Engine/StatueManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/RuntimeFixture.h"

namespace {

std::vector<std::string> g_calls;

struct RecordingStatue : Engine::IGameStatue {
    explicit RecordingStatue(std::string n) : name(std::move(n)) {}
    std::string name;
    void Start() override { g_calls.push_back(name + ".Start"); }
    void End() override { g_calls.push_back(name + ".End"); }
};

// Opens the inherited switching, the current state and the instance set-up to the tests.
class Switcher : public Engine::StatueManager<Switcher> {
public:
    using StatueManager::SwitchToStatue;
    Engine::IGameStatue* Current() const { return CurrentStatue(); }
    void Become() { InitializeSingleton(); }
};

class Other : public platform::Behaviour {};

// A singleton base used by a type that is not its T.
class Impostor : public Engine::MonoSingleton<Other> {
public:
    void Become() { InitializeSingleton(); }
};

using StatueManagerTest = gametest::RuntimeTest;

}  // namespace

TEST_F(StatueManagerTest, SwitchingEndsTheCurrentStateAndStartsTheNewOneEvenWhenItIsTheSame) {
    g_calls.clear();
    auto& m = MakeComponent<Switcher>();
    EXPECT_EQ(m.Current(), nullptr);
    RecordingStatue a{"a"}, b{"b"};
    m.SwitchToStatue(&a);
    m.SwitchToStatue(&b);
    m.SwitchToStatue(&b);
    // The first switch has no state to end. Switching to b while b is current ends and starts it
    // again.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.End", "b.Start", "b.End", "b.Start"}));

    g_calls.clear();
    // Null is refused before anything is ended, so b stays current and receives no call.
    EXPECT_THROW(m.SwitchToStatue(nullptr), platform::ArgumentNullException);
    EXPECT_EQ(m.Current(), &b);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(StatueManagerTest, InstanceIsFoundInTheSceneWhenNotSet) {
    auto& m = MakeComponent<Switcher>();
    // Become has not been called: Instance finds the component in the scene and initializes it.
    EXPECT_EQ(&Switcher::Instance(), &m);
    EXPECT_TRUE(m.isInited());
    // After this frame the remembered instance is gone, so the next lookup has to search again and
    // finds nothing.
    DestroyNow(m.Owner());
    try {
        Switcher::Instance();
        FAIL() << "no instance should be found";
    } catch (const Engine::Exceptions::ObjectNotFoundException& e) {
        EXPECT_STREQ(e.what(), "The object is not found...");
    }
    auto& replacement = MakeComponent<Switcher>();
    replacement.Become();
    EXPECT_EQ(&Switcher::Instance(), &replacement);
}

TEST_F(StatueManagerTest, InitializingAsTheWrongTypeFails) {
    auto& impostor = MakeComponent<Impostor>();
    // Impostor uses the singleton base of Other without being an Other, so it cannot become that
    // type's instance.
    EXPECT_THROW(impostor.Become(), Engine::Exceptions::ObjectNotFoundException);
}
