#pragma once
// Shows a hub's health as visual layers, hidden from the top as the health
// falls through five equal bands. Layers are never shown again.

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace Codebase::Data {
class LevelPowerSettings;
}

namespace Codebase::CharacterHubFolder {

class CharacterHubRoot;

class CharacterHubVisualizer : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<CharacterHubVisualizer>& t);

    // Called once by the level set-up; layers do not change before it.
    void Initialization(platform::Ref<Data::LevelPowerSettings> powerSettings);

    int32_t CurrentIndex() const { return _currentIndex; }
    int32_t ChangeStep() const { return _changeStep; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnMaxHealthChanged(int32_t value);
    void OnHealthChanged(int32_t value);
    void UpdateLayers(int32_t health);

    platform::Ref<CharacterHubRoot> _hubRoot;
    std::vector<platform::Ref<platform::SceneObject>> _models = std::vector<platform::Ref<platform::SceneObject>>(5);
    platform::Ref<Data::LevelPowerSettings> _powerSettings;
    int32_t _maxHealth = 0;
    int32_t _currentHealth = 0;
    int32_t _changeStep = 0;
    int32_t _currentIndex = 0;
};

}  // namespace Codebase::CharacterHubFolder
