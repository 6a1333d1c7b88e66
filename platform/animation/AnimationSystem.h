#pragma once
// Advances every enabled Animator once per frame, in game time, after the
// routines and the navigation agents.

#include <cstddef>
#include <vector>

#include "platform/core/Subsystem.h"

namespace platform {

class Runtime;
class Animator;

class AnimationSystem : public Subsystem {
public:
    explicit AnimationSystem(Runtime&) {}
    ~AnimationSystem() override;
    int Order() const override { return 20; }
    void OnLateFrame(float deltaTime) override;

    size_t AnimatorCount() const;
    void Add(Animator& a);
    void Remove(Animator& a);

private:
    // From this many animators on, the update walk asks further ahead: with
    // their bindings and nodes, some 600 KB for a fighter's rig, more than
    // a second-level cache holds.
    static constexpr size_t kFarAheadFrom = 400;
    std::vector<Animator*> animators_;
    bool updating_ = false;
    bool holes_ = false;
};

}  // namespace platform
