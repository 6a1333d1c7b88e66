#include "Main/Sound/SoundEvents.h"

#include <algorithm>

#include "Codebase/CharacterHubFolder/CharacterHubLife.h"
#include "Codebase/LevelFolder/LevelInitializer.h"
#include "Codebase/Logic/AddForce/PowerEnhancer/IPowerEnhancer.h"
#include "Codebase/Logic/AddForce/PowerEnhancer/PowerEnhancer.h"
#include "Engine/DI/DIContainer.h"
#include "Engine/GameStatue.h"
#include "Engine/Senser/SenserInfo.h"
#include "Main/Level/ILevelsManager.h"
#include "Main/Level/Level.h"
#include "Main/Sound/SoundCue.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Runtime.h"

namespace Main::Sound {

namespace {

// The component sounding in the active scene; empty when none is.
platform::Ref<SoundEvents>& Sounding() {
    static platform::Ref<SoundEvents> sounding;
    return sounding;
}

}  // namespace

void SoundEvents::Describe(platform::TypeBuilder<SoundEvents>& t) {
    t.Field("_soundSenser", &SoundEvents::_soundSenser)
        .Field("_powerPitchStep", &SoundEvents::_powerPitchStep)
        .Field("_maxPowerPitch", &SoundEvents::_maxPowerPitch);
}

void SoundEvents::OnCreate() {
    _powerPitchStep = std::clamp(_powerPitchStep, 0.0f, 0.1f);
    _maxPowerPitch = std::clamp(_maxPowerPitch, 1.0f, 2.0f);
    if (_soundSenser == nullptr)
        _soundSenser = &GetRuntime().Assets().Load<Engine::Senser::SenserInfo>("SoundSenser");
    // The mixer and its device start with the scene, not at the first sound.
    GetRuntime().GetSubsystem<platform::AudioSystem>();
}

void SoundEvents::OnEnable() {
    platform::Ref<SoundEvents>& sounding = Sounding();
    if (sounding != nullptr && sounding.Get() != this && sounding->IsActiveAndEnabled()) {
        GetRuntime().GetLog().Warning("SoundEvents on '" + Owner().Name() + "' stays silent: '" +
                                      sounding->Owner().Name() + "' already plays this scene's sounds.");
        return;
    }
    sounding = this;
    _sounding = true;
    // A lambda of one pointer: raising copies it without allocating.
    _cueSubscription = SoundCue::Raised().Subscribe(*this, [this](SoundMoment moment) { Play(moment); });
    Engine::GameStatue<Engine::ILevelCompleted>::Subscribe(this);
    Engine::GameStatue<Engine::ILevelFailed>::Subscribe(this);
    // Switched off: what is still playing (a jingle) stops too.
    if (_soundSenser != nullptr)
        _switchSubscription = _soundSenser->onSwitch().Subscribe(*this, [this](bool on) {
            if (!on) GetRuntime().GetSubsystem<platform::AudioSystem>().StopAll();
        });
}

void SoundEvents::OnDisable() {
    if (!_sounding) return;
    _sounding = false;
    SoundCue::Raised().Unsubscribe(_cueSubscription);
    if (_soundSenser != nullptr) _soundSenser->onSwitch().Unsubscribe(_switchSubscription);
    Engine::GameStatue<Engine::ILevelCompleted>::Unsubscribe(this);
    Engine::GameStatue<Engine::ILevelFailed>::Unsubscribe(this);
    if (Sounding().Get() == this) Sounding() = nullptr;
}

void SoundEvents::OnStart() {
    const auto& manager = Engine::DI::DIContainer::GetBindingAsSingle<Main::Level::ILevelsManager>();
    if (manager == nullptr) return;
    manager->SubscribeLevelLoaded(Main::Level::LevelLoadedAction(this, &SoundEvents::OnLevelLoaded));
}

bool SoundEvents::Play(SoundMoment moment, float pitch) {
    if (!_sounding || !IsActiveAndEnabled()) return false;
    if (_soundSenser == nullptr || !_soundSenser->isEnable()) return false;
    return GetRuntime().GetSubsystem<platform::AudioSystem>().Play(SoundMomentSound(moment), 1.0f, pitch) ==
           platform::PlayResult::Queued;
}

void SoundEvents::WatchHub(Codebase::CharacterHubFolder::CharacterHubLife& hub) {
    std::erase_if(_hubs, [](const HubWatch& w) { return w.hub == nullptr; });
    for (const HubWatch& w : _hubs)
        if (w.hub.Get() == &hub) return;
    _hubs.push_back({&hub, hub.CurrentHealth()});
    // The callback lives in the hub, so the hub is alive whenever it runs.
    const auto* watched = &hub;
    hub.HealthChanged().Subscribe(*this, [this, watched](int32_t health) { OnHubHealth(*watched, health); });
}

void SoundEvents::OnHubHealth(const Codebase::CharacterHubFolder::CharacterHubLife& hub, int32_t health) {
    for (HubWatch& w : _hubs) {
        if (w.hub.Get() != &hub) continue;
        const bool fell = health < w.health;
        w.health = health;
        if (fell) Play(SoundMoment::HubStrike);
        return;
    }
}

void SoundEvents::WatchPlayerPower(Codebase::Logic::AddForce::PowerEnhancer::IPowerEnhancer& enhancer) {
    // Again for the same enhancer: still one tick per step.
    enhancer.ChangedPower().Unsubscribe(this, &SoundEvents::OnPlayerPower);
    enhancer.ChangedPower().Subscribe(this, &SoundEvents::OnPlayerPower);
    _lastPower = 0;
}

void SoundEvents::OnPlayerPower(int32_t power) {
    // The power is published at every growth step, also when it did not
    // reach the next whole value and while it stays at its cap.
    if (power == _lastPower) return;
    _lastPower = power;
    const float pitch = std::min(_maxPowerPitch, 1.0f + _powerPitchStep * static_cast<float>(std::max(0, power - 1)));
    Play(SoundMoment::PowerStep, pitch);
}

void SoundEvents::OnLevelLoaded(Main::Level::ILevel& level) {
    auto* component = dynamic_cast<platform::Component*>(&level);
    if (!component) return;
    platform::SceneObject& root = component->Owner();
    for (auto* hub : root.FindComponentsInSubtree<Codebase::CharacterHubFolder::CharacterHubLife>(true)) WatchHub(*hub);
    if (auto* initializer = root.FindComponentInSubtree<Codebase::LevelFolder::LevelInitializer>(true)) {
        const auto& chains = initializer->HubChains();
        // The player's hub comes first; the enemies' holds are not heard.
        if (!chains.empty() && chains.front().powerEnhancer) WatchPlayerPower(*chains.front().powerEnhancer);
    }
}

}  // namespace Main::Sound

PLATFORM_REGISTER_COMPONENT(Main::Sound::SoundEvents, "Main.Sound.SoundEvents")
