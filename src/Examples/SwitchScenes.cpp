/*
 * Hands a scene number to the scene catalog together with this component's runtime.
 */
#include "Examples/SwitchScenes.h"

#include "platform/core/SceneCatalog.h"
#include "platform/core/TypeRegistry.h"

namespace example {

void SwitchScenes::LoadScene(int32_t id) { platform::SceneCatalog::LoadScene(GetRuntime(), id); }

}  // namespace example

PLATFORM_REGISTER_COMPONENT(example::SwitchScenes, "example.SwitchScenes")
