#pragma once

#include "Template/CharSystem/IMovement.h"
#include "platform/core/Callback.h"

namespace Template::CharSystem {

// A mover that walks to a destination and reports arrival once per destination.
class IDestinator : public virtual IMovement {
public:
    virtual bool isDestinated() const = 0;
    virtual glm::vec3 destination() const = 0;
    virtual float Speed() const = 0;
    virtual void IncreaseSpeedIn(float multiplier) = 0;
    virtual void SetDestination(const glm::vec3& position, bool autoDirection) = 0;
    virtual void OnReached() = 0;

    // Arrival listeners, by (target, member function): a listener already
    // subscribed is not added again; one not subscribed is not removed.
    template <class T>
    void SubscribeOnReached(T* target, void (T::*action)()) {
        platform::Callback<>& e = OnReachedEvent();
        if (!e.Contains(target, action)) e.Subscribe(target, action);
    }
    template <class T>
    void UnsubscribeOnReached(T* target, void (T::*action)()) {
        OnReachedEvent().Unsubscribe(target, action);
    }

protected:
    virtual platform::Callback<>& OnReachedEvent() = 0;
};

}  // namespace Template::CharSystem
