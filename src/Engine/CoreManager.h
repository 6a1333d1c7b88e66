#pragma once
// Start-up base of a scene's manager: on creation it becomes the singleton,
// starts the level clock, then runs the subclass's own initialization.

#include "Engine/StatueManager.h"
#include "Engine/Timer.h"

namespace Engine {

template <class T>
class CoreManager : public StatueManager<T> {
public:
    void OnCreate() override {
        this->InitializeSingleton();
        Timer::Initialize();
        OnInitialize();
    }

protected:
    virtual void OnInitialize() = 0;
};

}  // namespace Engine
