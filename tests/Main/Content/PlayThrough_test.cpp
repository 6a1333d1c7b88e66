// The player's road through the shipped game, headless: the loading scene
// opens "Main", a tap on the menu starts the level, held presses on one lane
// send fighters until the enemy hub falls, the win screen's next button
// brings the next level. The saved progress is read back after each win.

#include <string>

#include <gtest/gtest.h>

#include "Codebase/CharacterFolder/CharacterStateSystemFolder/FinderFolder/Player.h"
#include "Codebase/CharacterFolder/Parameters/CharacterParameters.h"
#include "Main/GameManager.h"
#include "Main/Level/Level.h"
#include "Main/Level/LevelsManager.h"
#include "Main/Content/ContentFixture.h"

namespace {

using Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder::Player;

class PlayThrough : public contenttest::ContentTest {
protected:
    std::string LevelName() {
        auto* manager = runtime->FindFirstComponent<Main::Level::LevelsManager>();
        return manager && manager->level() ? manager->level()->Owner().Name() : std::string();
    }
    // Strongest released fighter of this side seen so far.
    void Watch(int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
            for (auto* p : runtime->FindAllComponents<Player>())
                if (p->ReadyForBattle() && p->Parameters()) released = std::max(released, p->Parameters()->Power());
        }
    }
    int32_t released = 0;
};

// Where on the player's side each of the first levels is played: the spawn
// line's x (world units) whose walk to the enemy hub crosses the better panels.
struct LevelPlan {
    int level;
    float laneX;
    const char* levelText;
};

}  // namespace

TEST_F(PlayThrough, TheFirstThreeLevelsFromTheLoadingSceneToTheNextLevelButton) {
    runtime->LoadSceneNow("Loading");
    Frames(2);
    ASSERT_EQ(runtime->ActiveScene()->Name(), "Main") << "the loading scene opens Main at once";

    for (const LevelPlan plan : {LevelPlan{1, -2.5f, "LEVEL 01"}, LevelPlan{2, -1.5f, "LEVEL 02"}, LevelPlan{3, -3.5f, "LEVEL 03"}}) {
        SCOPED_TRACE("level " + std::to_string(plan.level));
        ASSERT_EQ(LevelName(), "Level " + std::to_string(plan.level));
        EXPECT_TRUE(Shown("Menu"));
        EXPECT_FALSE(Shown("Play"));

        Tap({270, 480});  // anywhere on the menu's tap field
        ASSERT_TRUE(GameManager::IsStarted());
        EXPECT_FALSE(Shown("Menu"));
        EXPECT_TRUE(Shown("Play"));
        EXPECT_EQ(TextOf("Level Text"), plan.levelText);

        const glm::vec2 lane = ScreenOf({plan.laneX, 0.0f, 10.5f});
        // Presses of 2 s, 0.8 s apart, watched frame by frame so the end is seen when it comes.
        for (int frame = 0; frame < 60 * 150 && !GameManager::isFinished(); ++frame) {
            const int phase = frame % 170;
            if (phase == 0) Queue(platform::PointerAction::Press, lane);
            if (phase == 1) Queue(platform::PointerAction::Move, lane);
            if (phase == 121) Queue(platform::PointerAction::Release, lane);
            Watch(1);
        }
        // A press held at the end is let go on the result screen, where it does nothing.
        Queue(platform::PointerAction::Release, lane);
        Watch(1);
        ASSERT_TRUE(GameManager::IsCompleted()) << "not won; strongest fighter " << released;
        EXPECT_FALSE(GameManager::IsFailed());

        const auto progress = Saved("LevelsData.0");
        ASSERT_TRUE(progress.is_object()) << "no saved progress after the win";
        EXPECT_EQ(progress["playerLevel"], plan.level + 1);
        EXPECT_EQ(progress["idLevel"], plan.level);

        EXPECT_FALSE(Shown("Level Complete")) << "the win screen waits for its delay";
        Seconds(2.2f);
        ASSERT_TRUE(Shown("Level Complete"));
        EXPECT_FALSE(Shown("Play"));
        TapOn("Next Button");
        Frames(2);
        EXPECT_FALSE(GameManager::IsStarted()) << "the reloaded scene waits for a new start";
    }
    EXPECT_EQ(LevelName(), "Level 4");
    EXPECT_TRUE(Shown("Menu"));
    EXPECT_GE(released, 15) << "a 2 s hold makes a useful fighter";
    EXPECT_TRUE(exceptions.empty()) << exceptions.front();
}
