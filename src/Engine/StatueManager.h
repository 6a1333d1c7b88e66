#pragma once
// A singleton that owns the current game state and switches between states.

#include "Engine/IGameStatue.h"
#include "Engine/MonoSingleton.h"
#include "platform/core/Exceptions.h"

namespace Engine {

template <class T>
class StatueManager : public MonoSingleton<T> {
protected:
    // Ends the current state and starts the given one; switching to the
    // current state again ends and restarts it. Null: argument-null error,
    // nothing changes.
    void SwitchToStatue(IGameStatue* statue) {
        if (!statue) throw platform::ArgumentNullException("");
        if (m_GameStatue) m_GameStatue->End();
        m_GameStatue = statue;
        m_GameStatue->Start();
    }

    // The current state (none before the first switch).
    IGameStatue* CurrentStatue() const { return m_GameStatue; }

private:
    // Owned by the subclass, which lives as long as the states it switches.
    IGameStatue* m_GameStatue = nullptr;
};

}  // namespace Engine
