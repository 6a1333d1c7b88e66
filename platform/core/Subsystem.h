#pragma once
// An engine service driven by the frame loop (physics world, navigation,
// animators, tweens, renderer, GUI). Each hook is called at its step of the
// frame; subsystems run in ascending Order(), then creation order.

namespace platform {

class Runtime;
class Scene;

class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual int Order() const { return 0; }

    // 1. after the behaviours' physics-step moments of one fixed step.
    virtual void OnPhysicsStep(float /*fixedDeltaTime*/) {}
    // 2. pointer and device input for this frame.
    virtual void OnInput() {}
    // 6. after routines: agents, animators, tweens.
    virtual void OnLateFrame(float /*deltaTime*/) {}
    // 7. drawing; then the GUI pass is wrapped by OnGuiBegin/OnGuiEnd.
    virtual void OnRender() {}
    virtual void OnGuiBegin() {}
    virtual void OnGuiEnd() {}
    // 8. after pending destructions.
    virtual void OnEndFrame() {}
    // Before the objects of a scene being replaced are destroyed.
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
};

}  // namespace platform
