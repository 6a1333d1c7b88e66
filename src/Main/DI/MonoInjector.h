#pragma once
// The scene's injector: when created at scene load it tells every listed
// service (data assets and components) to register itself in the container.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace Main::DI {

class MonoInjector : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<MonoInjector>& t) { t.Field("m_Dependencies", &MonoInjector::m_Dependencies); }

    void OnCreate() override;

private:
    // Entries that are empty, destroyed or not services are skipped.
    std::vector<platform::Ref<platform::Object>> m_Dependencies;
};

}  // namespace Main::DI
