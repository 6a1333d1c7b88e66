/*
 * Hides a hub's layers as its health falls. Health arrives through the life's callbacks, but
 * UpdateLayers runs only after Initialization has stored the settings and worked out the health
 * per band. _currentIndex is the highest layer still shown, and a change is made only when it
 * moves.
 */
#include "Codebase/CharacterHubFolder/CharacterHubVisualizer.h"

#include <algorithm>

#include "Codebase/CharacterHubFolder/CharacterHubLife.h"
#include "Codebase/CharacterHubFolder/CharacterHubRoot.h"
#include "Codebase/Data/LevelPowerSettings.h"

namespace Codebase::CharacterHubFolder {

namespace {
constexpr int32_t kHealthBands = 5;
}

void CharacterHubVisualizer::Describe(platform::TypeBuilder<CharacterHubVisualizer>& t) {
    t.Field("_hubRoot", &CharacterHubVisualizer::_hubRoot).Field("_models", &CharacterHubVisualizer::_models);
}

void CharacterHubVisualizer::OnCreate() {
    // Subscribed in OnCreate because the life announces its values in OnStart, and a later
    // subscription could miss them.
    if (_hubRoot && _hubRoot->Life()) {
        _hubRoot->Life()->MaxHealthChanged().Subscribe(this, &CharacterHubVisualizer::OnMaxHealthChanged);
        _hubRoot->Life()->HealthChanged().Subscribe(this, &CharacterHubVisualizer::OnHealthChanged);
    }
    // Starts at the top layer, 4 for five models, so a full hub needs no change.
    _currentIndex = static_cast<int32_t>(_models.size()) - 1;
}

void CharacterHubVisualizer::OnDestroy() {
    if (_hubRoot && _hubRoot->Life()) {
        _hubRoot->Life()->MaxHealthChanged().Unsubscribe(this, &CharacterHubVisualizer::OnMaxHealthChanged);
        _hubRoot->Life()->HealthChanged().Unsubscribe(this, &CharacterHubVisualizer::OnHealthChanged);
    }
}

void CharacterHubVisualizer::Initialization(platform::Ref<Data::LevelPowerSettings> powerSettings) {
    _powerSettings = std::move(powerSettings);
    // Uses the configured count, not the current health, so it works even before the life's
    // OnStart has run. The root and its life must be set.
    const int32_t healthCount = _hubRoot->Life()->HealthCount();
    // A count of 100 gives 20 per band; a count below 5 gives 0, which UpdateLayers handles apart.
    _changeStep = healthCount / kHealthBands;
    OnHealthChanged(healthCount);
}

void CharacterHubVisualizer::OnMaxHealthChanged(int32_t value) {
    _maxHealth = value;
    _currentHealth = value;
}

void CharacterHubVisualizer::OnHealthChanged(int32_t value) {
    // The settings serve only as the sign that _changeStep is ready; nothing is read from them.
    if (_powerSettings) UpdateLayers(value);
    _currentHealth = value;
}

void CharacterHubVisualizer::UpdateLayers(int32_t health) {
    const int32_t layers = static_cast<int32_t>(_models.size());
    if (layers == 0) return;
    // With 20 per band, 100 gives 5 and is capped to 4, 80 still gives 4, and 79 gives 3, which
    // hides layer 4. Without a band size only layer 0 is kept.
    int32_t index = _changeStep == 0 ? 0 : health / _changeStep;
    index = std::clamp(index, 0, layers - 1);
    if (index == _currentIndex) return;
    auto hide = [this](int32_t i) {
        if (i < 0 || i >= static_cast<int32_t>(_models.size())) return;
        auto& layer = _models[static_cast<size_t>(i)];
        if (layer && layer->IsActiveSelf()) layer->SetActive(false);
    };
    hide(_currentIndex);
    // One hit may cross several bands: from 90 to 30 the index goes from 4 to 1, and layers 4, 3
    // and 2 must all go.
    for (int32_t i = index + 1; i < layers; ++i) hide(i);
    _currentIndex = index;
}

}  // namespace Codebase::CharacterHubFolder

PLATFORM_REGISTER_COMPONENT(Codebase::CharacterHubFolder::CharacterHubVisualizer,
                            "Codebase.CharacterHubFolder.CharacterHubVisualizer")
