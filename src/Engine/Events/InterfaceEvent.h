#pragma once
// A channel of listeners that all implement one interface T; raising it calls
// one chosen operation of T on each listener in subscription order. Every
// listener is held weakly: engine objects and TrackedObject plain objects by
// pointer, other plain objects through their std::shared_ptr (or
// std::weak_ptr). A destroyed listener is skipped, never called, and stays
// listed until CleanNulls or Unsubscribe removes it. A raw pointer to an
// untracked plain object is refused with an argument error.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "Engine/DI/Binding.h"
#include "Engine/Events/IEvent.h"
#include "platform/core/Exceptions.h"

namespace Engine::Events {

template <class T>
class InterfaceEvent : public IEvent<T> {
public:
    // Appends; the same listener may be listed more than once.
    void Subscribe(T* eventObject) override {
        if (!eventObject) throw platform::ArgumentNullException("");
        m_Subscribes.emplace_back(eventObject);
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    void Subscribe(const std::shared_ptr<U>& eventObject) {
        if (!eventObject) throw platform::ArgumentNullException("");
        m_Subscribes.emplace_back(std::weak_ptr<U>(eventObject));
    }
    // Removes the first occurrence; nothing when absent. A shared plain
    // listener may also leave by its own pointer (Unsubscribe(this)).
    void Unsubscribe(T* eventObject) override {
        if (!eventObject) throw platform::ArgumentNullException("");
        std::shared_ptr<platform::LifeToken> life;
        if (DI::Binding<T>::Trackable(eventObject)) life = DI::Binding<T>(eventObject).LifeRef();
        for (size_t i = 0; i < m_Subscribes.size(); ++i) {
            const DI::Binding<T>& e = m_Subscribes[i];
            // A dead entry never matches a new object at the same address.
            if (e.Raw() == eventObject && (e.LifeRef() ? e.LifeRef() == life : e.IsAlive())) {
                m_Subscribes.erase(m_Subscribes.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    void Unsubscribe(const std::shared_ptr<U>& eventObject) {
        if (!eventObject) throw platform::ArgumentNullException("");
        Remove(DI::Binding<T>(std::weak_ptr<U>(eventObject)));
    }
    void UnsubscribeAll() { m_Subscribes.clear(); }
    // Drops every entry that is null or destroyed, in one pass.
    void CleanNulls() {
        std::erase_if(m_Subscribes, [](const DI::Binding<T>& b) { return b == nullptr; });
    }

    // Index walk that re-reads the count at every step: a listener added
    // during the raise is called in it; one removed during the raise shifts
    // the rest down, so the entry right after it is skipped this time. A
    // listener's exception ends the raise and reaches the raiser.
    virtual void Invoke(const std::function<void(T&)>& invoke) {
        for (size_t i = 0; i < m_Subscribes.size(); ++i) {
            std::shared_ptr<const void> keep;  // a shared listener stays alive through its call
            if (T* listener = m_Subscribes[i].Lock(keep)) invoke(*listener);
        }
    }

    size_t Count() const { return m_Subscribes.size(); }

protected:
    std::vector<DI::Binding<T>> m_Subscribes;

private:
    void Remove(const DI::Binding<T>& key) {
        for (size_t i = 0; i < m_Subscribes.size(); ++i) {
            if (m_Subscribes[i].SameAs(key)) {
                m_Subscribes.erase(m_Subscribes.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
};

}  // namespace Engine::Events
