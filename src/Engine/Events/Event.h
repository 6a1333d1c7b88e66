#pragma once
// A channel whose owner alone raises and cleans it: game code subscribes and
// unsubscribes; the framework code that owns the channel calls
// Events.Invoke(...), UnsubscribeAll() and CleanNulls().

#include "Engine/Events/InterfaceEvent.h"

namespace Engine::Events {

template <class T>
class Event {
public:
    void Subscribe(T* eventValue) { Events.Subscribe(eventValue); }
    void Unsubscribe(T* eventValue) { Events.Unsubscribe(eventValue); }

    // Owner side (framework code only).
    void UnsubscribeAll() { Events.UnsubscribeAll(); }
    void CleanNulls() { Events.CleanNulls(); }
    InterfaceEvent<T> Events;
};

}  // namespace Engine::Events
