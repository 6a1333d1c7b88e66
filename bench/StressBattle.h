#pragma once
// The stress battle: the shipped "Main" scene playing the stress level
// (assets/levels/Stress.json, not in the designed level list), started,
// with a scripted presser that keeps N characters alive, half per side.
// Each release is one press and release of a hub's own press controller
// (the player's input controller, or an enemy hub's), so every character
// comes through the level's hub chain and builder like a played one; the
// side's spawn point is moved along its spawn line before each press so a
// burst of releases does not stack on one spot. The enemy hubs' own timers
// are set to minutes in the level, so the count is the presser's.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Codebase/CharacterFolder/Character.h"
#include "Codebase/CharacterFolder/CharacterMover/CharacterNavMeshMover.h"
#include "Codebase/CharacterFolder/CharacterRoot.h"
#include "Codebase/CharacterFolder/CharacterBuilder/CharacterBuilder.h"
#include "Codebase/CharacterHubFolder/CharacterHubLife.h"
#include "Codebase/CharacterHubFolder/EnemyHub.h"
#include "Codebase/CharacterHubFolder/PlayerHub.h"
#include "Codebase/LevelFolder/LevelInitializer.h"
#include "Codebase/LevelFolder/LevelSettings.h"
#include "Codebase/Logic/AddForce/ClickController/ArtificialIntelligenceClickController.h"
#include "Codebase/Logic/AddForce/ClickController/IClickController.h"
#include "Engine/DI/DIContainer.h"
#include "Engine/Input/ControllerInputs.h"
#include "Main/GameManager.h"
#include "Main/Level/LevelsContainer.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Runtime.h"

namespace bench {

class StressBattle {
public:
    using Character = Codebase::CharacterFolder::Character;
    static constexpr float kDt = 1.0f / 60.0f;  // seconds per frame
    // Spawn lines (world units): across the arena, just in front of each side's hubs.
    static constexpr float kSpawnHalfWidth = 17.0f;
    static constexpr float kPlayerSpawnZ = 19.0f;
    static constexpr float kEnemySpawnZ = -19.0f;

    // characters: the count kept alive (half per side). maxReleasesPerFrame:
    // per side, so a fill or a wave of deaths is made up over a few frames.
    StressBattle(int characters, const std::string& dataDirName, uint64_t seed = 7, int maxReleasesPerFrame = 8)
        : perSide_(characters / 2), maxReleases_(maxReleasesPerFrame), lcg_(seed * 2654435761u + 1) {
        platform::RuntimeOptions o;
        o.assetRoot = HUBRUSH_SOURCE_ASSETS;
        const std::filesystem::path data = std::filesystem::temp_directory_path() / dataDirName;
        std::filesystem::remove_all(data);
        o.dataDir = data.string();
        o.seed = seed;
        rt_ = std::make_unique<platform::Runtime>(o);
        rt_->GetLog().SetEcho(false);
        problems_.reserve(64);
        rt_->GetLog().Subscribe([this](const platform::LogMessage& m) {
            if ((m.level == platform::LogLevel::Error || m.level == platform::LogLevel::Exception) && problems_.size() < 64)
                problems_.push_back(m.text);
        });

        // A level list holding only the stress level, under its own name.
        auto levels = std::make_unique<Main::Level::LevelsContainer>();
        platform::LoadContext ctx(rt_.get(), "StressLevels");
        levels->ReadJson(nlohmann::json::parse(R"({"m_LevelsGroup": [{"_levels": [{"template": "levels/Stress.json"}]}]})"),
                         ctx);
        ctx.RunDeferred();
        rt_->Assets().Adopt("StressLevels", std::move(levels));

        const std::string mainPath = rt_->ScenePath("Main");
        std::ifstream in(mainPath);
        nlohmann::json scene = nlohmann::json::parse(in);
        bool swapped = false;
        for (auto& object : scene["objects"])
            if (object.contains("components"))
                for (auto& component : object["components"])
                    if (component.value("type", "") == "Main.DI.MonoInjector")
                        for (auto& dependency : component["m_Dependencies"])
                            if (dependency.value("asset", "") == "LevelsContainer") {
                                dependency["asset"] = "StressLevels";
                                swapped = true;
                            }
        if (!swapped) throw std::runtime_error("the Main scene no longer injects LevelsContainer");
        scene_ = scene.dump();
        mainPath_ = mainPath;
        LoadScene();
        rt_->Step(kDt);
        rt_->Step(kDt);
        rt_->FindFirstComponent<GameManager>()->MakeStarted();

        initializer_ = platform::Ref<Codebase::LevelFolder::LevelInitializer>(
            rt_->FindFirstComponent<Codebase::LevelFolder::LevelInitializer>());
        auto* settings = rt_->FindFirstComponent<Codebase::LevelFolder::LevelSettings>();
        if (!initializer_ || !settings || initializer_->HubChains().size() != 3)
            throw std::runtime_error("the stress level did not load with one player and two enemy hubs");
        playerSpawn_ = platform::Ref<platform::SceneObject>(rt_->FindObjectByName("Player Spawn"));
        enemySpawn_ = platform::Ref<platform::SceneObject>(rt_->FindObjectByName("Enemy Spawn"));
        controllers_.push_back(Controller::FromObject(dynamic_cast<platform::Object*>(
            Engine::DI::DIContainer::GetAsSingle<Codebase::Logic::AddForce::ClickController::IClickController>())));
        for (const auto& hub : settings->EnemyHubs()) {
            controllers_.push_back(Controller::FromObject(hub->ClickController()));
            hubLives_.push_back(platform::Ref<Codebase::CharacterHubFolder::CharacterHubLife>(hub->Life()));
        }
        hubLives_.push_back(platform::Ref<Codebase::CharacterHubFolder::CharacterHubLife>(settings->PlayerHub()->Life()));
        for (auto& side : alive_) side.reserve(static_cast<size_t>(perSide_) * 2 + 16);
    }

    ~StressBattle() {
        rt_.reset();
        Engine::Input::ControllerInputs::s_EnableInputs = false;
    }
    StressBattle(const StressBattle&) = delete;
    StressBattle& operator=(const StressBattle&) = delete;

    platform::Runtime& Runtime() { return *rt_; }
    // Error and exception lines of the log (the first 64).
    const std::vector<std::string>& Problems() const { return problems_; }

    // (Re)loads the Main scene with the stress level in it.
    void LoadScene() { rt_->LoadSceneFromJson("Main", scene_, mainPath_); }

    // Tops both sides up (at most maxReleasesPerFrame each), then runs one frame.
    void Frame() {
        Release();
        rt_->Step(kDt);
        Count();
    }

    // Presses and releases until each side has its half or hits the
    // per-frame limit. Runs outside the frame, as a player's input would.
    void Release() {
        Count();
        for (int side = 0; side < 2; ++side) {
            const int want = std::min(maxReleases_, perSide_ - static_cast<int>(alive_[side].size()));
            for (int i = 0; i < want; ++i) ReleaseOne(side);
        }
    }

    // Drops the characters that died; returns how many did since the last count.
    int Count() {
        int gone = 0;
        for (auto& side : alive_) {
            const size_t before = side.size();
            side.erase(std::remove_if(side.begin(), side.end(),
                                      [](const platform::Ref<Character>& c) {
                                          return !c || c->Owner().IsDestroyRequested();
                                      }),
                       side.end());
            const int died = static_cast<int>(before - side.size());
            deathsBySide_[&side - alive_] += died;
            gone += died;
        }
        deaths_ += gone;
        return gone;
    }

    int Alive(int side) const { return static_cast<int>(alive_[side].size()); }
    const std::vector<platform::Ref<Character>>& AliveCharacters(int side) const { return alive_[side]; }
    int AliveTotal() const { return Alive(0) + Alive(1); }
    long Released(int side) const { return released_[side]; }
    long Deaths() const { return deaths_; }
    long Deaths(int side) const { return deathsBySide_[side]; }
    // Damage taken so far by the enemy hubs (in list order) and the player's hub.
    std::vector<int32_t> HubDamage() const {
        std::vector<int32_t> out;
        for (const auto& life : hubLives_) out.push_back(life ? life->HealthCount() - life->CurrentHealth() : 0);
        return out;
    }
    // Any live character, for its agent and collider settings.
    Character* AnyCharacter(int side) const {
        for (const auto& c : alive_[side])
            if (c) return c.Get();
        return nullptr;
    }

private:
    float NextLane() {
        lcg_ = lcg_ * 6364136223846793005ull + 1442695040888963407ull;
        const float unit = static_cast<float>((lcg_ >> 40) & 0xFFFFFF) / static_cast<float>(0x1000000);
        return -kSpawnHalfWidth + 2.0f * kSpawnHalfWidth * unit;
    }

    void ReleaseOne(int side) {
        platform::SceneObject* spawn = (side == 0 ? playerSpawn_ : enemySpawn_).Get();
        if (!spawn) return;
        spawn->Node().SetPosition({NextLane(), 0.0f, side == 0 ? kPlayerSpawnZ : kEnemySpawnZ});
        // The enemy side alternates its two hubs.
        const size_t chain = side == 0 ? 0 : 1 + static_cast<size_t>(released_[1] % 2);
        Codebase::Logic::AddForce::ClickController::IClickController* controller = controllers_[chain].Get();
        Codebase::LevelFolder::LevelInitializer* initializer = initializer_.Get();
        if (!controller || !initializer) return;
        controller->StartClick().Invoke();
        const platform::Ref<Character> made = initializer->HubChains()[chain].builder->CurrentCharacter();
        // The player's character starts under the finger and follows its
        // slide; here the slide goes to the lane, as a player spreads a wave.
        if (side == 0 && made && made->Root() && made->Root()->Mover())
            made->Root()->Mover()->SetSpawnPositionDrug(spawn->Node().Position());
        controller->EndClick().Invoke();
        ++released_[side];
        if (made) alive_[side].push_back(made);
    }

    std::unique_ptr<platform::Runtime> rt_;
    int perSide_;
    int maxReleases_;
    uint64_t lcg_;
    using Controller = platform::Ref<Codebase::Logic::AddForce::ClickController::IClickController>;
    platform::Ref<Codebase::LevelFolder::LevelInitializer> initializer_;
    platform::Ref<platform::SceneObject> playerSpawn_, enemySpawn_;
    // The player's press controller, then the enemy hubs' in list order.
    std::vector<Controller> controllers_;
    std::vector<platform::Ref<Codebase::CharacterHubFolder::CharacterHubLife>> hubLives_;
    std::vector<platform::Ref<Character>> alive_[2];
    long released_[2] = {0, 0};
    long deaths_ = 0;
    long deathsBySide_[2] = {0, 0};
    std::vector<std::string> problems_;
    std::string scene_, mainPath_;
};

}  // namespace bench
