// The animation bridge: state mapping, commands without a model, and a
// model's controller reporting its states and its attack blow.

#include "Codebase/CharacterFolder/CharacterAnimator.h"

#include <vector>

#include "Engine/RuntimeFixture.h"
#include "platform/animation/AnimationController.h"

namespace {

using Codebase::CharacterFolder::CharacterAnimator;
using Codebase::Logic::AnimationFolder::AnimatorState;

class CharacterAnimatorTest : public gametest::RuntimeTest {};

// A state name as an animation controller would spell it, and the enum value its hashed id has to
// map to.
struct MappingCase {
    const char* stateName;
    AnimatorState expected;
};

class AnimatorStateMapping : public CharacterAnimatorTest, public ::testing::WithParamInterface<MappingCase> {};

// Victory is entered first so that State already holds a real value. Unmapped names must then
// overwrite it with Unknown, not leave it alone, and must still raise the event. In the Victory
// case the same state is entered twice and is expected to be raised twice.
TEST_P(AnimatorStateMapping, EnteringSetsTheStateAndRaisesItLeavingOnlyRaises) {
    auto& animator = MakeComponent<CharacterAnimator>();
    std::vector<AnimatorState> entered, exited;
    animator.StateEntered().Subscribe([&](AnimatorState s) { entered.push_back(s); });
    animator.StateExited().Subscribe([&](AnimatorState s) { exited.push_back(s); });
    animator.EnteredState(platform::AnimatorNameToId("Victory"));
    animator.EnteredState(platform::AnimatorNameToId(GetParam().stateName));
    EXPECT_EQ(animator.State(), GetParam().expected);
    // Run is left although it may not be the current state: the exit event carries the state that
    // was reported, not the one held in State.
    animator.ExitedState(platform::AnimatorNameToId("Run"));
    EXPECT_EQ(animator.State(), GetParam().expected) << "leaving does not change State";
    EXPECT_EQ(entered, (std::vector<AnimatorState>{AnimatorState::Victory, GetParam().expected}));
    EXPECT_EQ(exited, std::vector<AnimatorState>{AnimatorState::Run});
}

// Matching uses the bare state name, so the full path "Base Layer.Idle" is Unknown although "Idle"
// is mapped.
INSTANTIATE_TEST_SUITE_P(Names, AnimatorStateMapping,
                         ::testing::Values(MappingCase{"Run", AnimatorState::Run},
                                           MappingCase{"Attack", AnimatorState::Attack},
                                           MappingCase{"Idle", AnimatorState::Idle},
                                           MappingCase{"Victory", AnimatorState::Victory},
                                           MappingCase{"Died", AnimatorState::Unknown},
                                           MappingCase{"Base Layer.Idle", AnimatorState::Unknown},
                                           MappingCase{"Jump", AnimatorState::Unknown}),
                         [](const auto& i) {
                             std::string n = i.param.stateName;
                             // GoogleTest accepts just letters, digits and underscores in
                             // parameter names, so "Base Layer.Idle" becomes "BaseLayerIdle".
                             std::erase_if(n, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return n;
                         });

TEST_F(CharacterAnimatorTest, CommandsBeforeAModelDoNothing) {
    auto& animator = MakeComponent<CharacterAnimator>();
    animator.PlayRun();
    animator.StopRun();
    animator.PlayAttack();
    animator.PlayVictory();
    animator.SetAnimationSped(2.0f);
    EXPECT_EQ(animator.State(), AnimatorState::Unknown);
    EXPECT_FALSE(animator.IsAttacking());
    // The fixture collects exceptions and warnings, so this shows that the commands were dropped
    // silently as well as harmlessly.
    EXPECT_TRUE(exceptions.empty());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(CharacterAnimatorTest, AModelReportsItsStatesAndItsAttackClipRaisesAttackedAtTheBlow) {
    platform::SceneObject& character = runtime->CreateObject("Character");
    auto& animator = character.AddComponent<CharacterAnimator>();
    platform::SceneObject& model =
        runtime->CopyTemplate("templates/Characters/Models/PlayerBrawler0.json", {}, {1, 0, 0, 0}, &character);
    // The bridge is given both the model's animator and its event provider by hand: the first
    // plays the commands, the second reports the blow.
    animator.SetAnimator(platform::Ref<platform::Animator>(model.FindComponent<platform::Animator>()));
    animator.SetEventProvider(platform::Ref<CharacterAnimator::AnimatorEventProvider>(
        model.FindComponent<CharacterAnimator::AnimatorEventProvider>()));
    int blows = 0;
    // Subscribed before the first frame, so a blow raised too early would be counted too.
    animator.EventProvider()->Attacked().Subscribe([&] { ++blows; });

    Step();
    EXPECT_EQ(animator.State(), AnimatorState::Idle);
    animator.PlayRun();
    // Gives the transition from Idle time to finish before the attack is asked for.
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_EQ(animator.State(), AnimatorState::Run);
    animator.PlayAttack();
    Step();
    EXPECT_EQ(animator.State(), AnimatorState::Attack);
    EXPECT_TRUE(animator.IsAttacking());
    // Stops as soon as the attack state is left; the limit of 60 frames turns an attack that never
    // ends into a failed check and not a hang.
    for (int i = 0; i < 60 && animator.State() == AnimatorState::Attack; ++i) Step();
    // Read after the attack has ended, so the count covers the whole clip: no blow missing and
    // none raised twice.
    EXPECT_EQ(blows, 1);
    EXPECT_EQ(animator.State(), AnimatorState::Run) << "back to running while Run is held";
    // The message after << is evaluated just when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
