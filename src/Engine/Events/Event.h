#pragma once
// A channel that only its owner raises and cleans: everyone may subscribe
// and unsubscribe; the Owner type alone reaches Events (to Invoke),
// UnsubscribeAll() and CleanNulls(). A channel is one fixed object (its
// listeners' subscriptions live in it), so it is neither copied nor
// assigned.
//
//   class InputEvents {
//   public:
//       static Events::Event<IClick, InputEvents> Click;  // InputEvents raises it
//   };

#include <cstddef>
#include <memory>

#include "Engine/Events/InterfaceEvent.h"

namespace Engine::Events {

template <class T, class Owner>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Subscribe(T* eventValue) { Events.Subscribe(eventValue); }
    void Unsubscribe(T* eventValue) { Events.Unsubscribe(eventValue); }
    // Shared plain listeners are held weakly.
    template <class U>
    void Subscribe(const std::shared_ptr<U>& eventValue) { Events.Subscribe(eventValue); }
    template <class U>
    void Unsubscribe(const std::shared_ptr<U>& eventValue) { Events.Unsubscribe(eventValue); }

    // Entries listed, dead ones included.
    size_t Count() const { return Events.Count(); }

private:
    friend Owner;
    void UnsubscribeAll() { Events.UnsubscribeAll(); }
    void CleanNulls() { Events.CleanNulls(); }
    InterfaceEvent<T> Events;
};

}  // namespace Engine::Events
