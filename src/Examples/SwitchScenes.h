#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

namespace example {

// Scene buttons: loads the scene of a build number (settings/BuildScenes.json).
class SwitchScenes : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<SwitchScenes>& t) { t.Method("LoadScene", &SwitchScenes::LoadScene); }
    void LoadScene(int32_t id);
};

}  // namespace example
