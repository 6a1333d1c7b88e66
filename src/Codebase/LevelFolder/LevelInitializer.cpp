/*
 * Wires a level into play: Initialize paints it, fetches the shared services from the container,
 * then builds one chain of objects per hub and keeps it in _hubChains. InitializeCharacterHub does
 * the building for both sides, which differ in controller, target points, model set and dragging.
 * OnDestroy takes the subscriptions back. Initialize appends without clearing earlier chains, so a
 * level takes one call.
 */
#include "Codebase/LevelFolder/LevelInitializer.h"

#include "Codebase/CharacterFolder/CharacterBuilder/CharacterBuilder.h"
#include "Codebase/CharacterHubFolder/CharacterHubLogic.h"
#include "Codebase/CharacterHubFolder/CharacterHubVisualizer.h"
#include "Codebase/CharacterHubFolder/CharacterPoolFolder/CharacterPool.h"
#include "Codebase/CharacterHubFolder/EnemyHub.h"
#include "Codebase/CharacterHubFolder/PlayerHub.h"
#include "Codebase/CharacterHubFolder/SelectedTargetPositionService.h"
#include "Codebase/Data/LevelPowerSettings.h"
#include "Codebase/Data/LevelVisualSettings.h"
#include "Codebase/Data/ModelsContainer.h"
#include "Codebase/LevelFolder/LevelSettings.h"
#include "Codebase/LevelFolder/LevelVisualizer.h"
#include "Codebase/Logic/AddForce/ClickController/ArtificialIntelligenceClickController.h"
#include "Codebase/Logic/AddForce/ClickController/IClickController.h"
#include "Codebase/Logic/AddForce/PowerEnhancer/PowerEnhancer.h"
#include "Codebase/Logic/Input/CharacterDragging.h"
#include "Codebase/Services/CharacterParametersService.h"
#include "Codebase/Services/CharacterTypeData.h"
#include "Codebase/Services/ICharacterModelsService.h"
#include "Engine/DI/DIContainer.h"

namespace Codebase::LevelFolder {

using Engine::DI::DIContainer;

namespace {
// A missing registration fails here, at its first use.
template <class T>
T& RequireSingle() {
    return *DIContainer::GetBindingAsSingle<T>();
}
}  // namespace

void LevelInitializer::Describe(platform::TypeBuilder<LevelInitializer>& t) {
    t.Field("_levelVisualizer", &LevelInitializer::_levelVisualizer);
}

// Kept here, where the types that the header only forward-declares are complete.
LevelInitializer::LevelInitializer() = default;
LevelInitializer::~LevelInitializer() = default;

// The qualified name picks the component's own method; unqualified, the call would come back to
// this override without end.
platform::RoutineHandle LevelInitializer::StartRoutine(platform::Routine routine) {
    return Behaviour::StartRoutine(std::move(routine));
}

void LevelInitializer::StopRoutine(platform::RoutineHandle handle) { Behaviour::StopRoutine(handle); }

void LevelInitializer::Initialize(LevelSettings* levelSettings, Data::LevelVisualSettings* levelVisualSettings) {
    // This throws when the enemy base renderers do not fit, and at that point no chain has been
    // built or subscribed.
    _levelVisualizer->Initialization(*levelVisualSettings);
    // Can be null; InitializeCharacterHub rejects that before it builds anything.
    auto* clickController = DIContainer::GetAsSingle<Logic::AddForce::ClickController::IClickController>();
    // The level's own model source wins. The container is asked only when the level has none, so a
    // level that brings its own needs no registered service.
    Services::ICharacterModelsService* models = levelVisualSettings->CharacterModels().Get();
    if (!models) models = &RequireSingle<Services::ICharacterModelsService>();
    const platform::Ref<Data::LevelPowerSettings> power(&RequireSingle<Data::LevelPowerSettings>());

    CharacterHubFolder::PlayerHub& playerHub = *levelSettings->PlayerHub();
    // The hub's visualizer and its chain are given the same settings object.
    playerHub.HubVisualizer()->Initialization(power);
    _hubChains.push_back(InitializeCharacterHub(power, levelSettings->PlayerTarget(), clickController,
                                                models->GetPlayerModel(),
                                                platform::Ref<Logic::Input::CharacterDragging>(playerHub.CharacterDragging())));

    // Each enemy hub brings its own controller, while the target points are shared. The null at
    // the end means its characters are built without dragging. With two enemy hubs, _hubChains
    // ends up with three entries.
    for (const auto& enemyHub : levelSettings->EnemyHubs()) {
        enemyHub->HubVisualizer()->Initialization(power);
        _hubChains.push_back(InitializeCharacterHub(power, levelSettings->EnemyTarget(), enemyHub->ClickController(),
                                                    models->GetEnemyModel(), nullptr));
    }
}

// Builds one hub's objects in dependency order: the parameters service needs the enhancer, and the
// hub logic needs the other four. The chain is returned by value and the caller stores it, which
// keeps the shared objects alive.
LevelInitializer::HubChain LevelInitializer::InitializeCharacterHub(
    const platform::Ref<Data::LevelPowerSettings>& levelPowerSettings,
    CharacterHubFolder::SelectedTargetPositionService* targetPositionService,
    Logic::AddForce::ClickController::IClickController* clickController,
    const platform::Ref<Data::ModelsContainer>& modelsContainer,
    const platform::Ref<Logic::Input::CharacterDragging>& characterDragging) {
    // Checked first, since both the enhancer and the hub logic attach to this controller; a
    // failure here leaves nothing to undo for this hub.
    if (!clickController) throw platform::NullReferenceException("Object reference not set to an instance of an object.");
    HubChain chain;
    // The enhancer subscribes to the controller first, so on every press its
    // handlers run before the hub logic's.
    chain.powerEnhancer = Logic::AddForce::PowerEnhancer::PowerEnhancer::Create(this, clickController, *levelPowerSettings);
    // Passing this makes the component the runner for the service's routines.
    chain.parametersService =
        std::make_shared<Services::CharacterParametersService>(chain.powerEnhancer, levelPowerSettings, this);
    chain.builder = std::make_shared<CharacterFolder::CharacterBuilder::CharacterBuilder>(modelsContainer, levelPowerSettings,
                                                                                         characterDragging);
    // A new pool for each hub, shared with no other chain.
    chain.pool = std::make_shared<CharacterHubFolder::CharacterPoolFolder::CharacterPool>();
    chain.hubLogic = std::make_shared<CharacterHubFolder::CharacterHubLogic>(chain.builder, chain.powerEnhancer,
                                                                             chain.parametersService,
                                                                             targetPositionService, chain.pool);
    // Subscribed last, when every object the hub logic was given already exists.
    chain.hubLogic->SubscribeToClick(clickController);
    return chain;
}

void LevelInitializer::OnDestroy() {
    // The chains go with the level; their subscriptions on controllers that
    // outlive it (the scene's player controller) are removed here.
    for (auto& chain : _hubChains) {
        // Disposed in the reverse of the subscription order, so the hub logic lets go while the
        // enhancer it was given has not been disposed yet.
        if (chain.hubLogic) chain.hubLogic->Dispose();
        if (chain.powerEnhancer) chain.powerEnhancer->Dispose();
    }
    // Drops the level's share of the chain objects, and leaves nothing to dispose twice if this
    // runs again.
    _hubChains.clear();
}

}  // namespace Codebase::LevelFolder

PLATFORM_REGISTER_COMPONENT(Codebase::LevelFolder::LevelInitializer, "Codebase.LevelFolder.LevelInitializer")
