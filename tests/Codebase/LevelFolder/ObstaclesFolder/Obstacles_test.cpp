/*
 * Bumps characters into obstacles and follows what happens over simulated time. A contact queues
 * the character; the obstacle then works through its queue, destroying one character per delay and
 * taking that character's power from its health, if it has any. The tests call the contact handler
 * themselves and then step the runtime, because the queue is emptied over frames and not in the
 * call. The last two tests cover obstacles that move and turn, without any characters.
 */
#include "Codebase/LevelFolder/ObstaclesFolder/Obstacles.h"

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "Codebase/FieldFixture.h"
#include "Codebase/LevelFolder/ObstaclesFolder/ObstaclesHealth.h"
#include "Codebase/LevelFolder/ObstaclesFolder/ObstaclesMover.h"
#include "Codebase/LevelFolder/ObstaclesFolder/ObstaclesRotator.h"
#include "platform/render/WorldText.h"

namespace {

using Codebase::LevelFolder::ObstaclesFolder::Obstacles;
using Codebase::LevelFolder::ObstaclesFolder::ObstaclesHealth;
using Codebase::LevelFolder::ObstaclesFolder::ObstaclesMover;

// The defaults give an obstacle that is in use, has no delay and no health, so a test names just
// the fields it cares about.
struct ObstacleSpec {
    bool use = true;
    float delay = 0.0f;
    int health = -1;  // -1: no health
    bool dontUseFx = false;
};

// A negative health leaves the health component out altogether and makes the obstacle's reference
// to it null. A health of 0 would still create the component.
std::string ObstacleJson(const ObstacleSpec& s) {
    std::string health = s.health < 0 ? "null" : R"({"ref": "rock", "component": "Codebase.LevelFolder.ObstaclesFolder.ObstaclesHealth"})";
    std::string json = R"({"id": "rock", "name": "Rock", "components": [
        {"type": "Codebase.LevelFolder.ObstaclesFolder.Obstacles", "_use": )" + std::string(s.use ? "true" : "false") +
                       R"(, "_delay": )" + std::to_string(s.delay) + R"(, "_obstaclesHealth": )" + health + "},";
    if (s.health >= 0)
        json += R"({"type": "Codebase.LevelFolder.ObstaclesFolder.ObstaclesHealth", "_startHealth": )" +
                std::to_string(s.health) + R"(, "_dontUseFX": )" + (s.dontUseFx ? "true" : "false") +
                R"(, "_fx": {"template": "templates/Break.json"},
                "_hpText": {"ref": "rock-text", "component": "Platform.WorldText"}},)";
    json += R"({"type": "Platform.BoxCollider"}],
      "children": [{"id": "rock-text", "components": [{"type": "Platform.WorldText"}]}]})";
    return json;
}

class ObstaclesTest : public fieldtest::FieldTest {
protected:
    ObstaclesTest() { assetRoot = std::string(HUBRUSH_TEST_ASSETS) + "/battle"; }
    Obstacles& LoadObstacle(const ObstacleSpec& spec) {
        Load(ObstacleJson(spec));
        return *runtime->FindFirstComponent<Obstacles>();
    }
    // Hands the obstacle a contact holding the character's collider, so the order of arrival is
    // the order of these calls and does not depend on the physics.
    static void Bump(Obstacles& obstacle, Character& character) {
        obstacle.OnContactBegin(ContactWith(character.Owner()));
    }
    int Health() { return runtime->FindFirstComponent<ObstaclesHealth>()->Health(); }
    std::string HealthText() {
        return runtime->FindObjectByName("Rock")->FindComponentInSubtree<platform::WorldText>()->Text();
    }
    // Counts the objects named "BreakFx", the name by which the tests recognise the effect made
    // when an obstacle breaks.
    size_t Effects() {
        size_t n = 0;
        runtime->ForEachLoadedObject([&](platform::SceneObject& o) { n += o.Name() == "BreakFx" ? 1 : 0; }, true);
        return n;
    }
};

// All three characters arrive at once, so the times at which they vanish come from the obstacle's
// delay alone. The powers 5, 7 and 9 leave 100 - 21 = 79 health.
TEST_F(ObstaclesTest, DestroysCharactersOneEveryDelayInArrivalOrderEachCostingItsPower) {
    auto& rock = LoadObstacle({.delay = 0.5f, .health = 100});
    Step();
    std::vector<platform::Ref<Character>> queue = {&MakeCharacter(5, {}, "A"), &MakeCharacter(7, {}, "B"),
                                                   &MakeCharacter(9, {}, "C")};
    for (auto& c : queue) Bump(rock, *c);
    std::vector<std::pair<std::string, double>> gone;
    std::vector<std::string> names = {"A", "B", "C"};
    // At most 200 frames of 0.01 s are run, so 2 s at the longest, while three characters 0.5 s
    // apart need little more than 1 s. The limit keeps a stuck queue from looping forever.
    for (int frame = 0; frame < 200 && gone.size() < 3; ++frame) {
        runtime->Step(0.01f);
        // The references turn null when their characters are destroyed. Each name is noted once,
        // together with the game time of the frame in which it was first missed.
        for (size_t i = 0; i < queue.size(); ++i)
            if (!queue[i] && std::find_if(gone.begin(), gone.end(), [&](auto& g) { return g.first == names[i]; }) == gone.end())
                gone.push_back({names[i], runtime->GetTime().GameTime()});
    }
    ASSERT_EQ(gone.size(), 3u);
    EXPECT_EQ(gone[0].first, "A");
    EXPECT_EQ(gone[1].first, "B");
    EXPECT_EQ(gone[2].first, "C");
    // The times are read once per frame, so a gap may be off by one frame of 0.01 s; the tolerance
    // is just above that.
    EXPECT_NEAR(gone[1].second - gone[0].second, 0.5, 0.011);
    EXPECT_NEAR(gone[2].second - gone[1].second, 0.5, 0.011);
    EXPECT_EQ(Health(), 100 - 5 - 7 - 9);
    EXPECT_EQ(HealthText(), std::to_string(100 - 5 - 7 - 9));
}

struct Break {
    const char* name;
    bool dontUseFx;
    size_t effects;
};

class ObstacleBreak : public ObstaclesTest, public ::testing::WithParamInterface<Break> {};

// A power of 25 against a health of 10 breaks the obstacle in one hit. The character must go as
// well, even though the obstacle that was handling it disappears.
TEST_P(ObstacleBreak, AtZeroTheObstacleGoesAndTheCharacterToo) {
    auto& rock = LoadObstacle({.health = 10, .dontUseFx = GetParam().dontUseFx});
    // Taken before the bump, because the plain reference to the rock must not be used once the
    // rock is destroyed; this one can still be compared with null.
    platform::Ref<platform::SceneObject> obstacle(&rock.Owner());
    platform::Ref<Character> character(&MakeCharacter(25));
    Bump(rock, *character);
    Run(0.05f);
    EXPECT_EQ(obstacle, nullptr);
    EXPECT_EQ(character, nullptr);
    EXPECT_EQ(Effects(), GetParam().effects);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, ObstacleBreak,
                         ::testing::Values(Break{"WithEffect", false, 1}, Break{"WithoutEffect", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Damage of 25 on 10 would give -15, but both the number and the text stop at 0. Negative damage
// must not act as healing, so -5 leaves it at 0.
TEST_F(ObstaclesTest, TheHealthShowsZeroWhenItBreaks) {
    LoadObstacle({.health = 10});
    auto* health = runtime->FindFirstComponent<ObstaclesHealth>();
    EXPECT_EQ(HealthText(), "10");
    health->TakeDamage(25);
    EXPECT_EQ(health->Health(), 0);
    EXPECT_EQ(HealthText(), "0");
    health->TakeDamage(-5);
    EXPECT_EQ(health->Health(), 0) << "never raised";
}

// Without health there is nothing to use up: four characters of power 1000 are destroyed and the
// rock still stands. With no delay, 0.2 s is enough for all of them.
TEST_F(ObstaclesTest, WithoutHealthEveryCharacterGoesAndTheObstacleStays) {
    auto& rock = LoadObstacle({});
    std::vector<platform::Ref<Character>> characters;
    for (int i = 0; i < 4; ++i) {
        characters.emplace_back(&MakeCharacter(1000));
        Bump(rock, *characters.back());
    }
    Run(0.2f);
    for (auto& c : characters) EXPECT_EQ(c, nullptr);
    EXPECT_NE(runtime->FindObjectByName("Rock"), nullptr);
}

// The empty queue matters as much as the surviving character: the contact must be ignored at once
// and not merely kept for later.
TEST_F(ObstaclesTest, AnObstacleNotInUseLetsCharactersBumpIntoIt) {
    auto& rock = LoadObstacle({.use = false});
    platform::Ref<Character> character(&MakeCharacter(3));
    Bump(rock, *character);
    Run(0.2f);
    EXPECT_NE(character, nullptr);
    EXPECT_EQ(rock.QueuedCount(), 0u);
}

// The queue holds Early, Gone, Gone and Late when Gone is destroyed from elsewhere. Early is taken
// within the first 0.5 s and Late within the next. If an entry of the lost character used up a
// delay, Late would still be there after 1 s.
TEST_F(ObstaclesTest, EntriesOfCharactersGoneMeanwhileAreSkippedAndATwiceQueuedOneIsTakenOnce) {
    auto& rock = LoadObstacle({.delay = 0.5f, .health = 100});
    Step();
    platform::Ref<Character> early(&MakeCharacter(50, {}, "Early"));
    platform::Ref<Character> gone(&MakeCharacter(40, {}, "Gone"));
    platform::Ref<Character> late(&MakeCharacter(3, {}, "Late"));
    Bump(rock, *early);
    Bump(rock, *gone);
    Bump(rock, *gone);
    Bump(rock, *late);
    DestroyNow(gone->Owner());
    ASSERT_EQ(gone, nullptr);
    Run(0.5f);
    ASSERT_EQ(early, nullptr);
    ASSERT_NE(late, nullptr);
    Run(0.5f);
    EXPECT_EQ(late, nullptr) << "the next pass skips both entries of the gone character";
    // The 40 of the lost character is not charged, although it was queued twice: 100 - 50 - 3 =
    // 47.
    EXPECT_EQ(Health(), 100 - 50 - 3);
    EXPECT_TRUE(exceptions.empty());
}

// The offset is given in the slider's own space. (1, 0, 0) scaled by 2 is (2, 0, 0), turned by 90
// degrees about y it is (0, 0, -2), and added to the start (1, 0, 0) it gives the end (1, 0, -2).
// One way takes 1 s, so z is -1 after 0.5 s, -2 after 1 s and 0 again after 2 s.
TEST_F(ObstaclesTest, AMoverSlidesBackAndForthToAnEndTakenInItsOwnSpace) {
    Load(R"({"name": "Slider", "position": [1, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2], "components": [
        {"type": "Codebase.LevelFolder.ObstaclesFolder.ObstaclesMover", "_offsetFromStartPosition": [1, 0, 0], "_timeToMove": 1}]})");
    auto& slider = env->Root("Slider");
    auto* mover = slider.FindComponent<ObstaclesMover>();
    const glm::vec3 end = mover->EndPoint();
    EXPECT_NEAR(end.x, 1.0f, 1e-4);
    EXPECT_NEAR(end.z, -2.0f, 1e-4);
    Step();
    Run(0.5f);
    EXPECT_NEAR(slider.Node().LocalPosition().z, -1.0f, 0.05f) << "linear: half way at half the time";
    Run(0.5f);
    EXPECT_NEAR(slider.Node().LocalPosition().z, -2.0f, 0.05f);
    Run(1.0f);
    EXPECT_NEAR(slider.Node().LocalPosition().z, 0.0f, 0.05f) << "and back";
    // Half a second into the next trip the slider is between its ends, so a mover that jumped to
    // either end on being disabled would be noticed.
    Run(0.5f);
    mover->SetEnabled(false);
    const glm::vec3 stopped = slider.Node().LocalPosition();
    Run(0.5f);
    EXPECT_EQ(slider.Node().LocalPosition(), stopped) << "killed where it was";
}

// The spinner is tipped by 90 degrees about x, so its own up axis is not the world's. Turning
// about the world's y axis would carry the up vector along, and the first check would fail.
TEST_F(ObstaclesTest, ARotatorSpinsAboutItsOwnUpAxis) {
    Load(R"({"name": "Spinner", "rotation": [90, 0, 0], "components": [
        {"type": "Codebase.LevelFolder.ObstaclesFolder.ObstaclesRotator", "_speed": 90}]})");
    auto& spinner = env->Root("Spinner");
    const glm::vec3 up = spinner.Node().Up();
    Run(1.0f);
    EXPECT_NEAR(glm::dot(spinner.Node().Up(), up), 1.0f, 1e-3) << "the up axis stays";
    // Its right vector starts along world x. At 90 degrees per second it is perpendicular to that
    // after 1 s, so the dot product is near 0 whichever way it turns.
    const glm::vec3 right = spinner.Node().Right();
    EXPECT_NEAR(std::abs(glm::dot(right, glm::vec3(1, 0, 0))), 0.0f, 0.05f) << "turned by about 90 degrees";
}

}  // namespace
