#pragma once
// An ordered list of services to inject; injection follows insertion order.

#include <vector>

#include "Engine/DI/Binding.h"
#include "Engine/DI/IDependency.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace Engine::DI {

class InjectorDependencies {
public:
    InjectorDependencies() = default;
    // Copies the list in order. Null: argument-null error.
    explicit InjectorDependencies(const std::vector<Binding<IDependency>>* dependencies);
    // Keeps, in order, the engine objects that implement IDependency; the
    // others (and empty or destroyed entries) are left out silently.
    explicit InjectorDependencies(const std::vector<platform::Ref<platform::Object>>* objects);

    // Argument-out-of-range error outside 0..Count()-1.
    const Binding<IDependency>& operator[](int index) const;
    int Count() const { return static_cast<int>(m_Dependencies.size()); }

    void AddDependency(Binding<IDependency> dependency) { m_Dependencies.push_back(std::move(dependency)); }
    void AddDependencies(const std::vector<Binding<IDependency>>& dependencies);

    // Calls Inject() on every entry that is neither null nor destroyed.
    void InjectAll();

private:
    std::vector<Binding<IDependency>> m_Dependencies;
};

}  // namespace Engine::DI
