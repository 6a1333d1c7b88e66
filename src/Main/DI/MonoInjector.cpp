/*
 * Passes the address of its list to a short-lived injector on creation, so the list itself stays
 * with the component.
 */
#include "Main/DI/MonoInjector.h"

#include "Engine/DI/InjectorDependencies.h"

namespace Main::DI {

void MonoInjector::OnCreate() {
    Engine::DI::InjectorDependencies dependencies(&m_Dependencies);
    dependencies.InjectAll();
}

}  // namespace Main::DI

PLATFORM_REGISTER_COMPONENT(Main::DI::MonoInjector, "Main.DI.MonoInjector")
