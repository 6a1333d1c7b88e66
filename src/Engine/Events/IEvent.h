#pragma once

namespace Engine::Events {

// Subscription side of a listener-interface channel.
template <class T>
class IEvent {
public:
    virtual ~IEvent() = default;
    virtual void Subscribe(T* handler) = 0;
    virtual void Unsubscribe(T* handler) = 0;
};

}  // namespace Engine::Events
