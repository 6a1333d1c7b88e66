#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

namespace Examples {

// A start button: starts the level through the registered IMakeStarted.
class StartGame : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<StartGame>& t) { t.Method("MakeStarted", &StartGame::MakeStarted); }
    void MakeStarted();
};

}  // namespace Examples
