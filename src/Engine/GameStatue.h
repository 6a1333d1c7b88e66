#pragma once
// Base of the game states. Each listener interface T has one process-wide
// channel; listeners join it statically, without knowing the state objects.

#include <functional>

#include "Engine/Events/InterfaceEvent.h"
#include "Engine/IGameStatue.h"

namespace Engine {

template <class T>
class GameStatue : public IGameStatue {
public:
    void End() override {}
    void Start() override {}

    // Null: argument-null error.
    static void Subscribe(T* interfaceSubscribe) { _container.Subscribe(interfaceSubscribe); }
    static void Unsubscribe(T* interfaceSubscribe) { _container.Unsubscribe(interfaceSubscribe); }

protected:
    static void Invoke(const std::function<void(T&)>& action) { _container.Invoke(action); }

private:
    static inline Events::InterfaceEvent<T> _container;
};

}  // namespace Engine
