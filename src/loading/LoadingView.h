#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

namespace loading {

// The loading scene's starter: opens the main scene before its first frame.
class LoadingView : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<LoadingView>&) {}
    void OnStart() override;
};

}  // namespace loading
