#pragma once
// The sounds of a scene: plays the sound of each moment (SoundCue), of the
// level's end (the win and lose game states), of the player's power growing
// and of a hub losing health, and only while the sound switch is on: the
// switch is read at every play, and turning it off also stops what is
// still playing.
//
// One per scene. A second one in the same scene stays silent and says so
// once in the log, so no moment is ever heard twice.

#include <cstdint>
#include <vector>

#include "Engine/ILevelCompleted.h"
#include "Engine/ILevelFailed.h"
#include "Main/Sound/SoundMoment.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace Engine::Senser {
class SenserInfo;
}
namespace Codebase::CharacterHubFolder {
class CharacterHubLife;
}
namespace Codebase::Logic::AddForce::PowerEnhancer {
class IPowerEnhancer;
}
namespace Main::Level {
class ILevel;
}

namespace Main::Sound {

class SoundEvents : public platform::Behaviour, public Engine::ILevelCompleted, public Engine::ILevelFailed {
public:
    static void Describe(platform::TypeBuilder<SoundEvents>& t);

    // Queues the moment's sound at pitch (see AudioSystem::Play) when the
    // switch is on and this is the scene's sounding component; true when queued.
    bool Play(SoundMoment moment, float pitch = 1.0f);

    // A boom whenever the hub's health falls.
    void WatchHub(Codebase::CharacterHubFolder::CharacterHubLife& hub);
    // A tick at every whole step of the power the player holds up; the tick
    // rises with the power so a long hold is heard climbing.
    void WatchPlayerPower(Codebase::Logic::AddForce::PowerEnhancer::IPowerEnhancer& enhancer);

    bool IsSounding() const { return _sounding; }

    // Engine::ILevelCompleted / ILevelFailed
    void LevelCompleted() override { Play(SoundMoment::LevelWon); }
    void LevelFailed() override { Play(SoundMoment::LevelLost); }

    void OnCreate() override;
    void OnEnable() override;
    // Watches the hubs and the player's power of each level the scene's
    // levels manager loads (when the scene has one).
    void OnStart() override;
    void OnDisable() override;

private:
    struct HubWatch {
        platform::Ref<Codebase::CharacterHubFolder::CharacterHubLife> hub;
        int32_t health = 0;
    };

    void OnLevelLoaded(Main::Level::ILevel& level);
    void OnPlayerPower(int32_t power);
    void OnHubHealth(const Codebase::CharacterHubFolder::CharacterHubLife& hub, int32_t health);

    // The player's sound switch (the "SoundSenser" asset when not set).
    platform::Ref<Engine::Senser::SenserInfo> _soundSenser;
    // Pitch added per power step above 1 [Limit: 0..0.1], and the highest
    // pitch the tick reaches [Limit: 1..2].
    float _powerPitchStep = 0.02f;
    float _maxPowerPitch = 1.6f;

    bool _sounding = false;
    uint64_t _cueSubscription = 0;
    uint64_t _switchSubscription = 0;
    int32_t _lastPower = 0;
    std::vector<HubWatch> _hubs;
};

}  // namespace Main::Sound
