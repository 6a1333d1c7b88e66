/*
 * Hands over to the main scene as soon as the component starts.
 */
#include "loading/LoadingView.h"

#include "Main/GameScenes.h"
#include "platform/core/TypeRegistry.h"

namespace loading {

void LoadingView::OnStart() { GameScenes::LoadMainScene(); }

}  // namespace loading

PLATFORM_REGISTER_COMPONENT(loading::LoadingView, "loading.LoadingView")
