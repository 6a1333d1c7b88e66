#pragma once
// A component attached to a scene object. Components have an enabled flag and
// the engine moments as virtual hooks; the runtime calls them in the frame
// order (physics steps, first frame, every frame, ...). An exception thrown
// from a hook is logged and ends only that call.

#include <cstdint>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace platform {

class SceneObject;
class SceneNode;
class Runtime;
class Collider;
struct Contact;
enum class FrameMoment : uint8_t;  // FrameMoments.h

// Every moment a type may override (see FrameMoments.h).
inline constexpr uint8_t kAllFrameMoments = 127;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& Owner() const { return *owner_; }
    bool HasOwner() const { return owner_ != nullptr; }
    SceneNode& Node() const;
    Runtime& GetRuntime() const;

    // The moments its type overrides (FrameMoments.h); all of them until the
    // type is known.
    uint8_t Moments() const { return frameMoments_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // A component whose physics-step, every-frame or GUI moment has nothing
    // to do for a while (a state not entered, a mover without a target) can
    // say so: that moment's walk then passes over it without reading it.
    // Most of a crowd's components wait most of the time, and reading each
    // of them, all over the heap, is what their walks cost. The component
    // must say false again before the moment has work; false, the default,
    // is never wrong. Taken over when the component is created, so it may
    // be said from the constructor on; a pooled copy handed out again gets
    // its source's marks back, as it gets its fields.
    void SetMomentIdle(FrameMoment moment, bool idle);
    bool IsMomentIdle(FrameMoment moment) const { return (idleMoments_ & static_cast<uint8_t>(moment)) != 0; }
    // Enabled, on an object active in the hierarchy, and enabled-moment sent.
    bool IsActiveAndEnabled() const { return enabledNotified_; }

    // Component lookups on the owner (see SceneObject).
    template <class T>
    T* FindComponent() const;
    template <class T>
    Ref<T> FindComponentRef() const;

    // Registered type name ("Namespace.Type"), or the compiler's name.
    std::string TypeName() const;

    // Engine moments.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnContactBegin(const Contact&) {}
    virtual void OnContactEnd(const Contact&) {}
    virtual void OnTriggerBegin(Collider&) {}
    virtual void OnTriggerEnd(Collider&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnGui() {}

protected:
    // Behaviour's: the engine tells behaviours from other components by this
    // flag, not by a cast, when it stops routines (for every component of
    // every object it tears down).
    struct BehaviourTag {};
    explicit Component(BehaviourTag) : behaviour_(true) {}

private:
    friend class Runtime;
    friend class SceneObject;
    friend class CopyPool;
    SceneObject* owner_ = nullptr;
    const bool behaviour_ = false;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledNotified_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    // Per-frame moments of the component's type (FrameMoments.h); until its
    // type is known, all of them.
    uint8_t frameMoments_ = kAllFrameMoments;
    bool frameMomentsKnown_ = false;
    uint8_t idleMoments_ = 0;  // FrameMoment bits (SetMomentIdle)
    // Sets all the idle marks at once, and tells the runtime's lists.
    void SetIdleMoments(uint8_t moments);
    // Slot in each of the runtime's component lists; -1 when not listed.
    int32_t listSlots_[4] = {-1, -1, -1, -1};
};

}  // namespace platform

// Template members are defined in SceneObject.h, which includes this header.
