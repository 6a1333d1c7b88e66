#pragma once
// A component that can host timed routines. All of its routines end when its
// object is deactivated or destroyed (disabling the component alone does not
// stop them).

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Routine.h"

namespace platform {

class Behaviour : public Component {
public:
    Behaviour() : Component(BehaviourTag{}) {}
    ~Behaviour() override;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

private:
    friend class RoutineScheduler;
    // First of this host's running routines (the scheduler chains the rest).
    uint32_t firstRoutine_ = UINT32_MAX;
};

}  // namespace platform
