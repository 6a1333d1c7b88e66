/*
 * Checks that a MonoInjector built from scene JSON calls Inject() on the entries of its list that
 * are dependencies and passes over the rest. The asset has to be adopted before the scene loads,
 * because the scene refers to it by name.
 */
#include "Main/DI/MonoInjector.h"

#include <gtest/gtest.h>

#include "Engine/DI/IDependency.h"
#include "Engine/RuntimeFixture.h"
#include "platform/core/Asset.h"

namespace {

class InjectedAsset : public platform::Asset, public Engine::DI::IDependency {
public:
    int injected = 0;
    void Inject() override { ++injected; }
};

class NotAService : public platform::Behaviour {};

}  // namespace

PLATFORM_REGISTER_COMPONENT(NotAService, "Test.MonoInjector.NotAService")

using MonoInjectorTest = gametest::RuntimeTest;

TEST_F(MonoInjectorTest, InjectsOnlyTheServicesOfItsListWhenCreated) {
    auto& asset = static_cast<InjectedAsset&>(runtime->Assets().Adopt("TestInjected", std::make_unique<InjectedAsset>()));
    runtime->LoadSceneFromJson("Test", R"({"objects":[
        {"id": "plain", "components": [{"type": "Test.MonoInjector.NotAService"}]},
        {"id": "injector", "components": [{"type": "Main.DI.MonoInjector",
            "m_Dependencies": [{"asset": "TestInjected"}, null, {"ref": "plain", "component": "Test.MonoInjector.NotAService"}]}]}
    ]})");
    // Three entries, one call: the null and the plain behaviour are skipped without an exception.
    EXPECT_EQ(asset.injected, 1);
    EXPECT_TRUE(exceptions.empty()) << exceptions.front();
}
