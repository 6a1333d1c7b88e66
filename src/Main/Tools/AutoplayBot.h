#pragma once
// A player made of code: it plays the real game through the pointer only,
// as a person would (taps the menu, holds to grow a fighter at the lane it
// picks, releases, taps the result screen's button), deciding from what the
// scene shows: panels and their values, the enemy fighters' power, the
// hubs' health. It reads the scene but acts only through pointer events,
// which pass the same input switch and press controller as a finger's.

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include <glm/glm.hpp>

#include "Main/Tools/LevelReport.h"
#include "Main/Tools/OutcomeHash.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace platform {
class Runtime;
class SceneObject;
}  // namespace platform

namespace Main::Level {
class LevelsManager;
}

namespace Main::Tools {

class AutoplayBot {
public:
    struct Options {
        // Levels to play before stopping. [Limit: >= 1]
        int32_t levels = 1;
        // Seconds of game time after which a level counts as a timeout.
        float levelTimeout = 180.0f;
        // Seeds the bot's own choices (hold times, lanes); the game keeps its own stream.
        uint64_t seed = 1;
    };

    AutoplayBot(Options options, std::function<void(const LevelReport&)> onLevel);

    // Runs before each frame: reads the scene and queues this frame's pointer
    // events. False once the wanted levels are played.
    bool Frame(platform::Runtime& runtime);

    const std::vector<LevelReport>& Reports() const { return reports_; }

private:
    enum class Phase { WaitMenu, Play, Result, Done };

    void EnterScene();
    void TapMenu(platform::Runtime& runtime);
    void Play(platform::Runtime& runtime);
    void TapResult(platform::Runtime& runtime);
    void Observe(platform::Runtime& runtime);
    void Finish(platform::Runtime& runtime, LevelOutcome outcome);

    // Chooses where to press (world x on the spawn line) and the power to grow to.
    void PlanPress(platform::Runtime& runtime);
    // Queues a press now and a release a few frames later at a screen point.
    void Tap(platform::Runtime& runtime, glm::vec2 screen);
    float Uniform(float min, float max);

    Options options_;
    std::function<void(const LevelReport&)> onLevel_;
    std::mt19937_64 random_;
    std::vector<LevelReport> reports_;

    Phase phase_ = Phase::WaitMenu;
    platform::Ref<Main::Level::LevelsManager> levelsManager_;
    double phaseStart_ = 0.0;    // game time the phase began
    double levelStart_ = 0.0;    // game time of the start tap
    int32_t releaseIn_ = -1;     // frames until a pending tap's release
    glm::vec2 tapPoint_{0.0f};

    // Holding a press on the field.
    bool holding_ = false;
    glm::vec2 holdPoint_{0.0f};
    double holdStart_ = 0.0;
    double nextPressAt_ = 0.0;
    int32_t wantedPower_ = 0;
    int32_t lastPower_ = -1;
    double lastGrowth_ = 0.0;
    float maxHold_ = 3.0f;

    // The level being played.
    LevelReport current_;
    OutcomeHash hash_;
    std::set<std::shared_ptr<platform::LifeToken>> seenPlayer_;
    std::set<std::shared_ptr<platform::LifeToken>> seenEnemy_;
};

}  // namespace Main::Tools
