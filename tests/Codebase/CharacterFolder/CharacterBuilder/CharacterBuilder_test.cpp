// One character per press: made at the spawn point and waiting, given its
// record and target, then released into the pool.

#include "Codebase/CharacterFolder/CharacterBuilder/CharacterBuilder.h"

#include "Codebase/CharacterFolder/CharacterDestroyer.h"
#include "Codebase/CharacterFolder/CharacterFixture.h"
#include "Codebase/CharacterFolder/CharacterMover/CharacterNavMeshMover.h"
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/StateFolder/BattleState.h"
#include "Codebase/CharacterFolder/Visualize/CharacterSkinModelCreator.h"
#include "Codebase/CharacterHubFolder/SelectedTargetPositionService.h"
#include "platform/animation/ParticleBurst.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/render/WorldText.h"

namespace {

// Wires one player-side builder to the arena's pool and to a service holding two nodes, a spawn at
// z -8 and a target at z 12. The tests drive the builder through PressStart and Release and read
// the results from the current character and the pool.
class CharacterBuilderTest : public chartest::ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        builder = std::make_shared<CharacterBuilder>(playerModels, settings, nullptr);
        builder->SetPool(pool);
        platform::SceneObject& spawn = runtime->CreateObject("Spawn");
        spawn.Node().SetPosition({1, 0, -8});
        platform::SceneObject& target = runtime->CreateObject("Target");
        target.Node().SetPosition({1, 0, 12});
        service = &runtime->CreateObject("Service").AddComponent<Codebase::CharacterHubFolder::SelectedTargetPositionService>();
        service->SetNodes(platform::Ref<platform::SceneObject>(&spawn), platform::Ref<platform::SceneObject>(&target));
    }
    // The records made here listen to the one enhancer member, so a single Step reaches those
    // still growing. One whose character was released no longer changes, which lets a later press
    // be grown without touching an earlier one.
    std::shared_ptr<CharacterParameters> NewRecord() {
        return std::make_shared<CharacterParameters>(&enhancer, settings, runner);
    }
    // The hub's press start: create, give a record, aim.
    void PressStart() {
        // The order matters: the record and the target go to the builder's current character, so
        // they have an effect only once one has been created.
        builder->TryCreateCharacterModel(service, glm::quat(1, 0, 0, 0), nullptr);
        builder->SetCharacterParameters(NewRecord());
        builder->SetTarget(service->GetTargetPosition());
    }
    std::shared_ptr<CharacterBuilder> builder;
    Codebase::CharacterHubFolder::SelectedTargetPositionService* service = nullptr;
    chartest::FakeEnhancer enhancer;
};

TEST_F(CharacterBuilderTest, APressMakesAWaitingCharacterThatFollowsTheGrowthAndTheReleaseSendsItOff) {
    PressStart();
    ASSERT_TRUE(builder->CharacterIsInstantiate());
    platform::Ref<Character> c = builder->CurrentCharacter();
    auto& mover = *c->Root()->Mover();
    const glm::vec3 at = c->Owner().Node().Position();
    EXPECT_NEAR(glm::distance(glm::vec2(at.x, at.z), glm::vec2(1, -8)), 0.0f, 0.01f) << "on the mesh at the spawn point";
    EXPECT_NEAR(at.y, 0.0f, 0.2f);
    EXPECT_FALSE(mover.Agent()->Enabled()) << "waiting: the agent is off";
    EXPECT_FALSE(c->ReadyForBattle());
    EXPECT_NEAR(c->Owner().Node().Forward().z, 1.0f, 1e-4f) << "facing the target";
    EXPECT_EQ(c->Root()->CharacterSkinModelCreator()->CurrentIndex(), 0);
    auto* label = c->Root()->Owner().FindComponentInSubtree<platform::WorldText>();
    EXPECT_EQ(label->Text(), "0") << "the template's text until the first change";

    // StepChangeLevel is 5 in the fixture, so a power of 7 is one step up and the skin index is
    // expected to go from 0 to 1.
    enhancer.Step(7);
    EXPECT_EQ(c->Parameters()->Power(), 7);
    EXPECT_EQ(label->Text(), "7");
    EXPECT_EQ(c->Root()->CharacterSkinModelCreator()->CurrentIndex(), 1);

    // The handle c was taken before this, because the builder no longer reports a character once
    // it has released it.
    builder->Release();
    EXPECT_FALSE(builder->CharacterIsInstantiate());
    EXPECT_FALSE(builder->IsWaite());
    EXPECT_TRUE(c->ReadyForBattle());
    EXPECT_TRUE(mover.Agent()->Enabled());
    ASSERT_EQ(pool->Characters().size(), 1u);
    EXPECT_TRUE(pool->Characters()[0] == c);
    // Step sends an absolute power, so a record still listening would read 9 here instead of 7.
    enhancer.Step(9);
    EXPECT_EQ(c->Parameters()->Power(), 7) << "the power is final once released";
    Run(1.0f);
    EXPECT_GT(c->Owner().Node().Position().z, -7.0f) << "running to the target";
}

TEST_F(CharacterBuilderTest, ASecondPressWhileBuildingGoesToTheCharacterUnderConstruction) {
    PressStart();
    platform::Ref<Character> first = builder->CurrentCharacter();
    // One character is already waiting, so the call is refused and nothing new is made; the record
    // set next replaces the first one on the same character.
    EXPECT_FALSE(builder->TryCreateCharacterModel(service, glm::quat(1, 0, 0, 0), nullptr));
    auto second = NewRecord();
    builder->SetCharacterParameters(second);
    EXPECT_TRUE(builder->CurrentCharacter() == first);
    EXPECT_EQ(first->Parameters(), second);
    EXPECT_EQ(runtime->FindAllComponents<Character>().size(), 1u);
}

TEST_F(CharacterBuilderTest, AWaitingCharacterDestroyedBeforeTheReleaseLeavesTheBuilderUsable) {
    PressStart();
    // The wait and the character are tracked apart: with the character gone the builder reports
    // none, yet it refuses a new one until Release ends the wait.
    DestroyNow(builder->CurrentCharacter()->Owner());
    EXPECT_FALSE(builder->CharacterIsInstantiate());
    EXPECT_FALSE(builder->TryCreateCharacterModel(service, glm::quat(1, 0, 0, 0), nullptr)) << "still waiting";
    builder->SetCharacterParameters(NewRecord());  // nothing to act on: no effect
    builder->SetTarget({0, 0, 0});
    builder->Release();  // clears the wait only
    EXPECT_TRUE(pool->Characters().empty());
    PressStart();
    EXPECT_TRUE(builder->CharacterIsInstantiate());
    EXPECT_TRUE(exceptions.empty()) << exceptions.front();
}

TEST_F(CharacterBuilderTest, APressReleasedBeforeTheFirstStepReleasesAPowerZeroCharacterAndThePoolKeepsGrowing) {
    PressStart();
    builder->Release();
    PressStart();
    // Only the second record takes the 3, since the first became final at its release with power
    // 0.
    enhancer.Step(3);
    builder->Release();
    ASSERT_EQ(pool->Characters().size(), 2u);
    EXPECT_EQ(pool->Characters()[0]->Parameters()->Power(), 0);
    EXPECT_EQ(pool->Characters()[1]->Parameters()->Power(), 3);
    DestroyNow(pool->Characters()[1]->Owner());
    EXPECT_EQ(pool->Characters().size(), 2u) << "entries stay, reading as missing";
    EXPECT_FALSE(pool->Characters()[1]);
}

TEST_F(CharacterBuilderTest, PowerZeroDestroysTheCharacterLeavingItsDustPlayingBehind) {
    PressStart();
    enhancer.Step(5);
    builder->Release();
    platform::Ref<Character> c = pool->Characters()[0];
    auto* dust = c->Owner().FindComponentInSubtree<platform::ParticleBurst>();
    // A raw pointer cannot tell whether the burst is still alive after the next frame, so a handle
    // is taken while the burst belongs to the character.
    platform::Ref<platform::ParticleBurst> dustRef(dust);
    // Taking 7 from 5 stops at 0 rather than going to -2, and reaching 0 starts the destruction.
    c->Parameters()->ReducePower(7);
    EXPECT_EQ(c->Parameters()->Power(), 0);
    c->Root()->Destroyer()->DestroyCharacter();  // a second cause in the same frame
    const size_t particles = runtime->GetSubsystem<platform::ParticleSystem>().ParticleCount();
    EXPECT_EQ(particles, static_cast<size_t>(dust->Count())) << "one burst";
    Step();
    EXPECT_FALSE(c);
    ASSERT_TRUE(dustRef) << "the dust stays after the character goes";
    // Having no parent is what keeps the burst: destroying the character takes its subtree along.
    EXPECT_EQ(dustRef->Owner().Node().Parent(), nullptr);
    EXPECT_TRUE(dustRef->IsPlaying());
}

}  // namespace
