#pragma once
// A behaviour with one process-wide instance per type T. Instance() finds a
// live T in the loaded scenes when the stored one is missing or destroyed.

#include "Engine/Exceptions/ObjectNotFoundException.h"
#include "Engine/ISingleton.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"

namespace Engine {

template <class T>
class MonoSingleton : public platform::Behaviour, public ISingleton {
public:
    bool isInited() const override { return m_Instance != nullptr; }

    static T& Instance() {
        if (m_Instance == nullptr) {
            T* found = nullptr;
            if (auto* rt = platform::Runtime::CurrentOrNull()) found = rt->template FindFirstComponent<T>();
            if (!found) throw Exceptions::ObjectNotFoundException("The object is not found...");
            m_Instance = platform::Ref<T>(found);
        }
        return *m_Instance.Get();
    }

protected:
    // Makes this object the instance, replacing any earlier one.
    void InitializeSingleton() {
        T* self = dynamic_cast<T*>(this);
        if (!self) throw Exceptions::ObjectNotFoundException("The object is not found...");
        m_Instance = platform::Ref<T>(self);
    }

private:
    static inline platform::Ref<T> m_Instance;
};

}  // namespace Engine
