/*
 * Vibrates the device on a completed level, through a subscription held between OnEnable and
 * OnDisable. LevelCompleted looks the switch up at call time, so the state it has at that moment
 * decides.
 */
#include "Examples/AudioExample.h"

#include "Engine/DI/DIContainer.h"
#include "Engine/Senser/ISenser.h"
#include "Main/LevelStatueCompleted.h"
#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"

namespace Examples {

void AudioExample::OnEnable() { Main::LevelStatueCompleted::Subscribe(this); }

void AudioExample::OnDisable() { Main::LevelStatueCompleted::Unsubscribe(this); }

void AudioExample::LevelCompleted() {
    using Engine::DI::DIContainer;
    auto senser = DIContainer::AsSingleton(DIContainer::Bind<Engine::Senser::ISenser>());
    if (senser->isEnable()) GetRuntime().GetDevice().Vibrate();
}

}  // namespace Examples

PLATFORM_REGISTER_COMPONENT(Examples::AudioExample, "Examples.AudioExample")
