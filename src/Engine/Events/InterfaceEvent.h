#pragma once
// A channel of listeners that all implement one interface T; raising it calls
// one chosen operation of T on each listener in subscription order. Engine
// objects are held weakly: a destroyed listener is skipped (and stays listed
// until CleanNulls or Unsubscribe removes it).

#include <cstddef>
#include <functional>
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
    // Removes the first occurrence; nothing when absent.
    void Unsubscribe(T* eventObject) override {
        if (!eventObject) throw platform::ArgumentNullException("");
        const DI::Binding<T> key(eventObject);
        for (size_t i = 0; i < m_Subscribes.size(); ++i) {
            if (m_Subscribes[i].SameAs(key)) {
                m_Subscribes.erase(m_Subscribes.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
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
            if (T* listener = m_Subscribes[i].Get()) invoke(*listener);
        }
    }

    size_t Count() const { return m_Subscribes.size(); }

protected:
    std::vector<DI::Binding<T>> m_Subscribes;
};

}  // namespace Engine::Events
