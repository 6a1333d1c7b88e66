/*
 * Passes a start request on to the service found in the container, looked up on each call, so the
 * component keeps no reference to it.
 */
#include "Examples/StartGame.h"

#include "Engine/DI/DIContainer.h"
#include "Engine/IMakeStarted.h"
#include "platform/core/TypeRegistry.h"

namespace Examples {

void StartGame::MakeStarted() { Engine::DI::DIContainer::GetBindingAsSingle<Engine::IMakeStarted>()->MakeStarted(); }

}  // namespace Examples

PLATFORM_REGISTER_COMPONENT(Examples::StartGame, "Examples.StartGame")
