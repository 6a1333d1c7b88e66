/*
 * Plays levels by queuing pointer presses and releases. Frame looks up the levels manager, goes
 * back to the menu phase when it is a new one, then runs the current phase: tap the menu until the
 * game has started, play, tap the result screen. During play the scene feeds a hash and counters
 * while the bot alternates holds and short pauses. Finish turns these into a report, stores it and
 * hands it to the callback. Taps are timed in frames; holds, pauses and the timeout run on game
 * time.
 */
#include "Main/Tools/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Codebase/CharacterFolder/Character.h"
#include "Codebase/CharacterFolder/Parameters/CharacterParameters.h"
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/FinderFolder/Enemy.h"
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/FinderFolder/Player.h"
#include "Codebase/CharacterHubFolder/CharacterHubLife.h"
#include "Codebase/CharacterHubFolder/EnemyHub.h"
#include "Codebase/CharacterHubFolder/PlayerHub.h"
#include "Codebase/CharacterHubFolder/SelectedTargetPositionService.h"
#include "Codebase/LevelFolder/ClonePanelFolder/ChangingPanels.h"
#include "Codebase/LevelFolder/LevelSettings.h"
#include "Codebase/UIFolder/MenuPanelClickField.h"
#include "Engine/DI/DIContainer.h"
#include "Main/GameManager.h"
#include "Main/Level/ILevelsData.h"
#include "Main/Level/LevelsManager.h"
#include "Main/UI/PanelLose.h"
#include "Main/UI/PanelPlay.h"
#include "Main/UI/PanelWin.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ui/UiButton.h"
#include "platform/render/ui/UiRect.h"

namespace Main::Tools {

using Codebase::CharacterFolder::Character;
using Codebase::LevelFolder::ClonePanelFolder::ChangingPanels;
using Codebase::LevelFolder::ClonePanelFolder::ChangingPanelsType;

namespace {

constexpr int32_t kTapFrames = 3;      // a tap holds this many frames (a one-frame tap is no click)
constexpr double kSettleSeconds = 0.3;  // a new screen is looked at before it is touched

double Now(platform::Runtime& runtime) { return runtime.GetTime().GameTime(); }

// Power after a panel, as the panel computes it (division by zero gives 0).
int64_t Through(ChangingPanelsType type, int64_t value, int64_t power) {
    // Worked in 64 bits so that a product of two 32-bit numbers cannot overflow. With power 12, a
    // multiplication by 3 gives 36 and a division by 5 gives 2, as the fraction is dropped.
    switch (type) {
        case ChangingPanelsType::Multiplication: return power * value;
        case ChangingPanelsType::Division: return value == 0 ? 0 : power / value;
        case ChangingPanelsType::Addition: return power + value;
        case ChangingPanelsType::Subtraction: return power - value;
    }
    return power;
}

// Centre of the first button under a screen panel, in pointer pixels.
bool ButtonCentre(const platform::SceneObject& panel, glm::vec2& out) {
    auto* button = panel.FindComponentInSubtree<platform::UiButton>();
    if (!button) return false;
    auto* rect = button->Owner().FindComponent<platform::UiRect>();
    if (!rect) return false;
    out = rect->Screen().Center();
    return true;
}

}  // namespace

AutoplayBot::AutoplayBot(Options options, std::function<void(const LevelReport&)> onLevel)
    : options_(options), onLevel_(std::move(onLevel)), random_(options.seed) {}

// Each draw advances random_, so one draw more or less changes the choices that follow for the
// same seed.
float AutoplayBot::Uniform(float min, float max) { return std::uniform_real_distribution<float>(min, max)(random_); }

void AutoplayBot::Tap(platform::Runtime& runtime, glm::vec2 screen) {
    runtime.GetPointer().Queue({platform::PointerAction::Press, screen});
    tapPoint_ = screen;
    // Frame counts this down from 3 on its next calls and queues the release on the fourth, when
    // it finds 0. The value then rests at -1, which means no tap is pending.
    releaseIn_ = kTapFrames;
}

void AutoplayBot::EnterScene() {
    phase_ = Phase::WaitMenu;
    holding_ = false;
    releaseIn_ = -1;
    // A negative start means not yet stamped; Frame fills in the current game time in the same
    // call.
    phaseStart_ = -1.0;
}

bool AutoplayBot::Frame(platform::Runtime& runtime) {
    if (phase_ == Phase::Done) return false;
    // A pending tap lets go first, whatever the screen.
    if (releaseIn_ >= 0 && releaseIn_-- == 0) runtime.GetPointer().Queue({platform::PointerAction::Release, tapPoint_});

    // Every level is a fresh load of the scene: a new levels manager.
    auto* manager = runtime.FindFirstComponent<Main::Level::LevelsManager>();
    if (!manager) return true;
    if (levelsManager_.Get() != manager) {
        levelsManager_ = platform::Ref<Main::Level::LevelsManager>::FromObject(manager);
        EnterScene();
    }
    if (phaseStart_ < 0.0) phaseStart_ = Now(runtime);
    switch (phase_) {
        case Phase::WaitMenu: TapMenu(runtime); break;
        case Phase::Play: Play(runtime); break;
        case Phase::Result: TapResult(runtime); break;
        case Phase::Done: break;
    }
    return phase_ != Phase::Done || releaseIn_ >= 0;
}

void AutoplayBot::TapMenu(platform::Runtime& runtime) {
    // A tap does not change the phase itself. Only the game's started flag does, so a tap that had
    // no effect is repeated after the next settle.
    if (GameManager::IsStarted()) {
        // Started: a new level begins.
        phase_ = Phase::Play;
        levelStart_ = Now(runtime);
        nextPressAt_ = levelStart_ + Uniform(0.2f, 0.6f);
        current_ = LevelReport{};
        if (auto* data = Engine::DI::DIContainer::GetAsSingle<Main::Level::ILevelsData>()) {
            current_.level = data->playerLevel();
            current_.templateIndex = data->idLevel();
        }
        hash_ = OutcomeHash{};
        seenPlayer_.clear();
        seenEnemy_.clear();
        return;
    }
    if (releaseIn_ >= 0 || Now(runtime) - phaseStart_ < kSettleSeconds) return;
    auto* field = runtime.FindFirstComponent<Codebase::UIFolder::MenuPanelClickField>();
    if (!field) return;
    auto* rect = field->Owner().FindComponent<platform::UiRect>();
    if (!rect) return;
    // The middle of the field, below the level strip and clear of the corner buttons.
    const platform::ScreenRect& r = rect->Screen();
    Tap(runtime, {r.x + r.width * 0.5f, r.y + r.height * 0.4f});
    phaseStart_ = Now(runtime);  // tapped: look again after a settle
}

void AutoplayBot::Observe(platform::Runtime& runtime) {
    int32_t alive = 0;
    hash_.Add(runtime.GetTime().FrameCount());
    for (Character* c : runtime.FindAllComponents<Character>()) {
        ++alive;
        // A character without the Player component counts as an enemy. The sets hold shared life
        // tokens, so a fighter seen in many frames counts once, and a dead one's token stays alive
        // here, so its address cannot be taken by a later fighter's.
        const bool player = c->Owner().FindComponent<Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder::Player>();
        (player ? seenPlayer_ : seenEnemy_).insert(c->Life());
        const glm::vec3 p = c->Owner().Node().Position();
        hash_.Add(p.x);
        hash_.Add(p.z);
        hash_.Add(c->Parameters() ? c->Parameters()->Power() : -1);
    }
    for (auto* life : runtime.FindAllComponents<Codebase::CharacterHubFolder::CharacterHubLife>())
        hash_.Add(life->CurrentHealth());
    current_.peakAlive = std::max(current_.peakAlive, alive);
}

void AutoplayBot::Finish(platform::Runtime& runtime, LevelOutcome outcome) {
    current_.outcome = outcome;
    current_.duration = Now(runtime) - levelStart_;
    current_.spawnedPlayer = static_cast<int32_t>(seenPlayer_.size());
    current_.spawnedEnemy = static_cast<int32_t>(seenEnemy_.size());
    current_.playerHubHealth = 0;
    current_.enemyHubHealth = 0;
    for (auto* hub : runtime.FindAllComponents<Codebase::CharacterHubFolder::PlayerHub>())
        if (hub->Life()) current_.playerHubHealth += hub->Life()->CurrentHealth();
    for (auto* hub : runtime.FindAllComponents<Codebase::CharacterHubFolder::EnemyHub>())
        if (hub->Life()) current_.enemyHubHealth += hub->Life()->CurrentHealth();
    current_.hash = hash_.Value();
    reports_.push_back(current_);
    if (onLevel_) onLevel_(current_);
    // The level can end in the middle of a hold. Without this release the pointer would stay
    // pressed on the result screen.
    if (holding_) {
        runtime.GetPointer().Queue({platform::PointerAction::Release, holdPoint_});
        holding_ = false;
    }
    phase_ = Phase::Result;
    phaseStart_ = Now(runtime);
}

void AutoplayBot::PlanPress(platform::Runtime& runtime) {
    // How strong the enemy is right now: the strongest fighter on the field.
    int32_t strongest = 0;
    for (Character* c : runtime.FindAllComponents<Character>()) {
        if (!c->Owner().FindComponent<Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder::Enemy>()) continue;
        if (c->Parameters()) strongest = std::max(strongest, c->Parameters()->Power());
    }
    // A player holds a little past what beats it, with a human's spread.
    wantedPower_ = static_cast<int32_t>(std::lround((strongest + 4) * Uniform(1.0f, 1.5f)));
    maxHold_ = Uniform(1.2f, 3.0f);

    auto* settings = runtime.FindFirstComponent<Codebase::LevelFolder::LevelSettings>();
    auto* camera = platform::Camera::Main();
    if (!settings || !settings->PlayerTarget() || !camera) return;
    const glm::vec3 spawn = settings->PlayerTarget()->GetSpawnPosition();
    const glm::vec3 target = settings->PlayerTarget()->GetTargetPosition();

    // The lane: the panel ahead that leaves the most power, or the spawn's own
    // line when every panel ahead is a trap.
    const int64_t expected = std::max(wantedPower_, 1);
    float laneX = spawn.x;
    int64_t best = expected;
    for (ChangingPanels* panel : runtime.FindAllComponents<ChangingPanels>()) {
        const glm::vec3 p = panel->Owner().Node().Position();
        // The product is positive when panel and target lie on the same side of the spawn in z:
        // spawn 0, target 20 and panel 8 give 160, a panel at -3 gives -60.
        const bool ahead = (p.z - spawn.z) * (target.z - spawn.z) > 0.0f;
        if (!ahead || panel->IsResting()) continue;
        const int64_t after = Through(panel->Type(), panel->Value(), expected);
        // At an expected power of 10, a +5 panel leaves 15 and a x2 panel 20, so the second wins.
        // Equal results are settled by a coin toss, drawn only on a tie. A panel that changes
        // nothing can win such a toss, yet best stays equal to expected and the step after the
        // loop still runs.
        if (after > best || (after == best && Uniform(0.0f, 1.0f) < 0.5f)) {
            best = after;
            laneX = p.x;
        }
    }
    if (best == expected) {
        // No panel helps: keep clear of the traps by aiming between them.
        float nearestTrap = std::numeric_limits<float>::max();
        for (ChangingPanels* panel : runtime.FindAllComponents<ChangingPanels>()) {
            const float dx = panel->Owner().Node().Position().x - spawn.x;
            if (std::abs(dx) < std::abs(nearestTrap)) nearestTrap = dx;
        }
        // The sign of the distance picks the side: a nearest panel at dx 1 puts the lane at
        // spawn.x - 2.5, one at dx -1 at spawn.x + 2.5. With no panels the distance stays at the
        // float maximum and the lane is left alone.
        if (std::abs(nearestTrap) < 1.5f) laneX = spawn.x - std::copysign(2.5f, nearestTrap);
    }
    // The pointer works in screen pixels, so the world point on the spawn line is projected
    // through the camera, after a spread of up to 0.3 to either side.
    const glm::vec3 screen = camera->WorldToScreenPoint({laneX + Uniform(-0.3f, 0.3f), spawn.y, spawn.z});
    holdPoint_ = {screen.x, screen.y};
}

void AutoplayBot::Play(platform::Runtime& runtime) {
    // Observed before the end checks, so the frame in which the level ends is still in the hash
    // and counts.
    Observe(runtime);
    if (GameManager::IsCompleted()) return Finish(runtime, LevelOutcome::Won);
    if (GameManager::IsFailed()) return Finish(runtime, LevelOutcome::Lost);
    const double now = Now(runtime);
    if (now - levelStart_ > options_.levelTimeout) return Finish(runtime, LevelOutcome::Timeout);

    if (!holding_) {
        if (now < nextPressAt_ || releaseIn_ >= 0) return;
        PlanPress(runtime);
        runtime.GetPointer().Queue({platform::PointerAction::Press, holdPoint_});
        holding_ = true;
        holdStart_ = now;
        // -1 is also the value for no fighter waiting, so the growth clock restarts as soon as one
        // appears.
        lastPower_ = -1;
        lastGrowth_ = now;
        return;
    }
    // The fighter waiting at the spawn point is the player's one not yet sent.
    int32_t power = -1;
    for (Character* c : runtime.FindAllComponents<Character>()) {
        if (c->ReadyForBattle() || !c->Parameters()) continue;
        if (!c->Owner().FindComponent<Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder::Player>()) continue;
        power = c->Parameters()->Power();
    }
    if (power != lastPower_) {
        lastPower_ = power;
        lastGrowth_ = now;
    }
    const double held = now - holdStart_;
    const bool strongEnough = power >= wantedPower_;
    const bool capped = power > 0 && now - lastGrowth_ > 0.6;
    // Release needs over 0.3 s of holding plus enough power, or a power unchanged for over 0.6 s.
    // Wanting 15, it lets go at 16, or at 9 if the growth stops there. With no fighter waiting,
    // power is -1 and neither applies, so only maxHold_ ends the press.
    if ((held > 0.3 && (strongEnough || capped)) || held > maxHold_) {
        runtime.GetPointer().Queue({platform::PointerAction::Release, holdPoint_});
        holding_ = false;
        nextPressAt_ = now + Uniform(0.15f, 0.6f);
    }
}

void AutoplayBot::TapResult(platform::Runtime& runtime) {
    // Checked before tapping, so the last result screen is left untouched.
    if (static_cast<int32_t>(reports_.size()) >= options_.levels) {
        phase_ = Phase::Done;
        return;
    }
    if (releaseIn_ >= 0 || Now(runtime) - phaseStart_ < kSettleSeconds) return;
    // A timeout restarts from the play screen; an ended level leaves from its result screen.
    platform::SceneObject* panel = nullptr;
    if (auto* win = runtime.FindFirstComponent<Main::UI::PanelWin>(); win && win->isVisible()) panel = &win->Owner();
    if (auto* lose = runtime.FindFirstComponent<Main::UI::PanelLose>(); lose && lose->isVisible()) panel = &lose->Owner();
    if (!panel && current_.outcome == LevelOutcome::Timeout) {
        if (auto* play = runtime.FindFirstComponent<Main::UI::PanelPlay>(); play && play->isVisible()) panel = &play->Owner();
    }
    glm::vec2 centre;
    if (!panel || !ButtonCentre(*panel, centre)) return;
    Tap(runtime, centre);
    // If the tap does not lead to a new scene, it is repeated after another settle. When it does,
    // the new levels manager makes Frame return to the menu phase.
    phaseStart_ = Now(runtime);
}

}  // namespace Main::Tools
