/*
 * Checks the ordered collection of services waiting for injection. It can be filled singly, from
 * bindings or from engine objects, and InjectAll then calls Inject on the live entries in
 * insertion order. Null and destroyed bindings keep their place in the count.
 */
#include "Engine/DI/InjectorDependencies.h"

#include <gtest/gtest.h>

#include "Engine/RuntimeFixture.h"
#include "platform/core/Behaviour.h"

using Engine::DI::Binding;
using Engine::DI::IDependency;
using Engine::DI::InjectorDependencies;

namespace {

struct CountingDependency : IDependency, Engine::DI::TrackedObject {
    int injected = 0;
    void Inject() override { ++injected; }
};

class DependencyComponent : public platform::Behaviour, public IDependency {
public:
    int injected = 0;
    void Inject() override { ++injected; }
};

class PlainComponent : public platform::Behaviour {};

using InjectorDependenciesTest = gametest::RuntimeTest;

}  // namespace

TEST_F(InjectorDependenciesTest, InjectsInInsertionOrderAndSkipsNullAndDestroyed) {
    std::vector<std::string> order;
    struct Named : IDependency, Engine::DI::TrackedObject {
        std::vector<std::string>* order;
        std::string name;
        void Inject() override { order->push_back(name); }
    };
    Named first, second;
    first.order = second.order = &order;
    first.name = "first";
    second.name = "second";
    auto& doomed = MakeComponent<DependencyComponent>();
    // The binding is made while the component is alive and reads null after DestroyNow. It still
    // counts below: first, null, dead and second make 4, but only two are injected.
    Binding<IDependency> dead(&doomed);
    DestroyNow(doomed.Owner());

    InjectorDependencies deps;
    deps.AddDependency(&first);
    deps.AddDependency(nullptr);
    deps.AddDependencies({dead, Binding<IDependency>(&second)});
    EXPECT_EQ(deps.Count(), 4);
    deps.InjectAll();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST_F(InjectorDependenciesTest, IndexerIsBoundsChecked) {
    CountingDependency d;
    std::vector<Binding<IDependency>> list{&d};
    InjectorDependencies deps(&list);
    EXPECT_EQ(deps[0].Get(), &d);
    // With one entry, 0 is the only valid index. Both the position just past the end and a
    // negative one throw.
    EXPECT_THROW(deps[1], platform::ArgumentOutOfRangeException);
    EXPECT_THROW(deps[-1], platform::ArgumentOutOfRangeException);
}

TEST_F(InjectorDependenciesTest, NullSequenceIsAnArgumentError) {
    try {
        InjectorDependencies deps(static_cast<const std::vector<Binding<IDependency>>*>(nullptr));
        FAIL();
    } catch (const platform::ArgumentNullException& e) {
        EXPECT_STREQ(e.what(), "The dependencies has a null value!.");
    }
    // The cast selects the constructor for engine objects, which refuses a null list just like the
    // one for bindings.
    EXPECT_THROW(InjectorDependencies(static_cast<const std::vector<platform::Ref<platform::Object>>*>(nullptr)),
                 platform::ArgumentNullException);
}

TEST_F(InjectorDependenciesTest, EngineObjectListKeepsOnlyServices) {
    auto& service = MakeComponent<DependencyComponent>();
    auto& plain = MakeComponent<PlainComponent>();
    // This constructor filters: the plain component offers no IDependency and the null is dropped,
    // so one entry remains. AddDependency, in contrast, counts a null.
    std::vector<platform::Ref<platform::Object>> objects{&plain, nullptr, &service};
    InjectorDependencies deps(&objects);
    ASSERT_EQ(deps.Count(), 1);
    deps.InjectAll();
    EXPECT_EQ(service.injected, 1);
}
