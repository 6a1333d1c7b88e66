// ComponentCast must give exactly what dynamic_cast gives, for every pair
// of a component's type and the type asked for: bases, the type itself,
// siblings, interfaces reached across, a component base that is not the
// first base, and more types than the answers kept for one asked-for type.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/ComponentCast.h"

namespace {

using platform::Component;
using platform::ComponentCast;

struct IDamageable {
    virtual ~IDamageable() = default;
    int hits = 0;
};
struct IOther {
    virtual ~IOther() = default;
};

struct Base : Component {};
struct Middle : Base {};
struct Leaf final : Middle {};
struct Sibling : Base {};
struct Damageable : Component, IDamageable {};
// The component is not the first base: a cast must move the pointer.
struct InterfaceFirst : IDamageable, Base {
    long pad[3] = {};
};
template <int N>
struct Many : Middle {};

template <class T>
void ExpectSameAsDynamicCast(const std::vector<std::unique_ptr<Component>>& all, const char* what) {
    for (int pass = 0; pass < 3; ++pass)  // answers found, then kept, then replaced and found again
        for (size_t i = 0; i < all.size(); ++i) {
            Component* c = all[i].get();
            EXPECT_EQ(ComponentCast<T>(c), dynamic_cast<T*>(c)) << what << ", component " << i << ", pass " << pass;
        }
}

TEST(ComponentCast, GivesWhatADynamicCastGivesForEveryPairOfTypes) {
    std::vector<std::unique_ptr<Component>> all;
    all.push_back(std::make_unique<Base>());
    all.push_back(std::make_unique<Middle>());
    all.push_back(std::make_unique<Leaf>());
    all.push_back(std::make_unique<Sibling>());
    all.push_back(std::make_unique<Damageable>());
    all.push_back(std::make_unique<InterfaceFirst>());
    all.push_back(std::make_unique<Many<1>>());
    all.push_back(std::make_unique<Many<2>>());
    all.push_back(std::make_unique<Many<3>>());
    all.push_back(std::make_unique<Many<4>>());
    all.push_back(std::make_unique<Many<5>>());
    all.push_back(std::make_unique<Many<6>>());
    all.push_back(std::make_unique<Many<7>>());
    all.push_back(std::make_unique<Many<8>>());

    ExpectSameAsDynamicCast<Base>(all, "Base");
    ExpectSameAsDynamicCast<Middle>(all, "Middle");
    ExpectSameAsDynamicCast<Leaf>(all, "Leaf");
    ExpectSameAsDynamicCast<Sibling>(all, "Sibling");
    ExpectSameAsDynamicCast<const Middle>(all, "const Middle");
    ExpectSameAsDynamicCast<IDamageable>(all, "IDamageable");
    ExpectSameAsDynamicCast<IOther>(all, "IOther");
    ExpectSameAsDynamicCast<Many<3>>(all, "Many<3>");

    // The pointer found is the object's own, moved to the asked-for base.
    auto* mixed = static_cast<InterfaceFirst*>(static_cast<Base*>(all[5].get()));
    EXPECT_EQ(ComponentCast<InterfaceFirst>(all[5].get()), mixed);
    EXPECT_EQ(ComponentCast<IDamageable>(all[5].get()), static_cast<IDamageable*>(mixed));
    EXPECT_EQ(ComponentCast<Base>(nullptr), nullptr);
}

}  // namespace
