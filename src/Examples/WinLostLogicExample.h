#pragma once
// While a level is playing: the cube within 3 units of the win point wins
// it, otherwise within 3 units of the lost point loses it.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"

namespace Examples {

class WinLostLogicExample : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<WinLostLogicExample>& t) {
        t.Field("_cube", &WinLostLogicExample::_cube)
            .Field("_winPoint", &WinLostLogicExample::_winPoint)
            .Field("_lostPoint", &WinLostLogicExample::_lostPoint);
    }

    static constexpr float kReach = 3.0f;  // world units

    void OnFrame() override;

private:
    platform::Ref<platform::SceneObject> _cube;
    platform::Ref<platform::SceneObject> _winPoint;
    platform::Ref<platform::SceneObject> _lostPoint;
};

}  // namespace Examples
