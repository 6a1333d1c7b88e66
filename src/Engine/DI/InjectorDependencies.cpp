/*
 * Builds an ordered list of services and asks each live one to register itself. Entries come from
 * ready bindings or are picked out of general engine objects, and more can be appended before
 * InjectAll walks the list. Duplicates are kept, so a service listed twice is injected twice.
 */
#include "Engine/DI/InjectorDependencies.h"

#include "platform/core/Exceptions.h"

namespace Engine::DI {

namespace {
constexpr const char* kNullDependencies = "The dependencies has a null value!.";
}

InjectorDependencies::InjectorDependencies(const std::vector<Binding<IDependency>>* dependencies) {
    if (!dependencies) throw platform::ArgumentNullException(kNullDependencies);
    m_Dependencies = *dependencies;
}

InjectorDependencies::InjectorDependencies(const std::vector<platform::Ref<platform::Object>>* objects) {
    if (!objects) throw platform::ArgumentNullException(kNullDependencies);
    m_Dependencies.reserve(objects->size());
    // Positions may shift: if the second of three objects is left out, the third lands at index 1.
    for (const auto& o : *objects) {
        auto dependency = platform::Ref<IDependency>::Cast(o);
        if (dependency) m_Dependencies.emplace_back(dependency);
    }
}

const Binding<IDependency>& InjectorDependencies::operator[](int index) const {
    // The negative check must precede the cast, which would turn -1 into a huge size_t.
    if (index < 0 || index >= Count()) throw platform::ArgumentOutOfRangeException("index");
    return m_Dependencies[static_cast<size_t>(index)];
}

void InjectorDependencies::AddDependencies(const std::vector<Binding<IDependency>>& dependencies) {
    m_Dependencies.insert(m_Dependencies.end(), dependencies.begin(), dependencies.end());
}

void InjectorDependencies::InjectAll() {
    // Index walk: an Inject() that registers more services cannot invalidate it.
    for (size_t i = 0; i < m_Dependencies.size(); ++i) {
        // Liveness is read just before each call, so an entry destroyed by an earlier Inject() is
        // skipped. An exception leaves the remaining entries uninjected.
        if (IDependency* d = m_Dependencies[i].Get()) d->Inject();
    }
}

}  // namespace Engine::DI
