// A character's models follow its power steps: one model per step made at
// most once, hidden ones reactivated, destroyed ones replaced, a dead
// character's models worn by the next, the scale tweened to the curve, and a
// running character running on through a swap.

#include "Codebase/CharacterFolder/Visualize/CharacterSkinModelCreator.h"

#include "Codebase/CharacterFolder/CharacterAnimator.h"
#include "Codebase/CharacterFolder/CharacterFixture.h"
#include "Codebase/CharacterFolder/CharacterMover/CharacterNavMeshMover.h"
#include "Codebase/CharacterFolder/Visualize/CharacterVisualizer.h"
#include "platform/animation/Animator.h"

namespace {

using Codebase::CharacterFolder::Visualize::CharacterSkinModelCreator;
using Codebase::Logic::AnimationFolder::AnimatorState;
using chartest::FakeEnhancer;

class SkinTest : public chartest::ArenaTest {
protected:
    static CharacterSkinModelCreator& Skins(Character& c) { return *c.Root()->CharacterSkinModelCreator(); }
    // The newest enhancer in the list, so a test steps it while its own character is the last one
    // spawned.
    FakeEnhancer& Enhancer() { return *enhancers.back(); }
};

// With steps of 5, powers 1 to 5 share model 0, 6 to 10 model 1 and 11 to 15 model 2, so a climb
// to 12 swaps at 6 and 11.
TEST_F(SkinTest, GrowingSwapsAtEachStepOnceAndDroppingBackReactivatesTheFirstModel) {
    Character& c = Spawn(true, {0, 0, 0}, {0, 0, 10}, 0);
    CharacterSkinModelCreator& skins = Skins(c);
    ASSERT_EQ(skins.CurrentIndex(), 0) << "the lowest step's model before any power";
    // Kept to prove later that the same object returns, since a new copy would also have index 0.
    const platform::Ref<platform::SceneObject> first = skins.CurrentModel();
    std::vector<int32_t> swaps;
    for (int32_t power = 1; power <= 12; ++power) {
        const int32_t before = skins.CurrentIndex();
        Enhancer().Step(power);
        if (skins.CurrentIndex() != before) swaps.push_back(power);
    }
    EXPECT_EQ(swaps, (std::vector<int32_t>{6, 11}));
    EXPECT_EQ(skins.CurrentIndex(), 2);
    EXPECT_EQ(skins.MadeModelCount(), 3u);
    EXPECT_EQ(skins.CurrentModel()->Name(), "PlayerBrawler2");
    EXPECT_FALSE(first->IsActiveSelf());

    Enhancer().Step(4);
    EXPECT_TRUE(skins.CurrentModel() == first) << "reactivated, not made again";
    EXPECT_TRUE(first->IsActiveSelf());
    EXPECT_EQ(skins.MadeModelCount(), 3u);
    size_t children = 0;
    // Hidden models stay attached as children, so the live ones are counted whether active or not.
    for (auto* n : skins.Node().Children()) children += n->Owner().IsAlive() ? 1 : 0;
    EXPECT_EQ(children, 3u) << "one instance per visited step";

    // By steps alone 1000 would land on index 199; the set ends at index 4.
    Enhancer().Step(1000);
    EXPECT_EQ(skins.CurrentIndex(), 4) << "above the last step keeps the last model";
}

TEST_F(SkinTest, ADestroyedModelIsReplacedByAFreshOne) {
    Character& c = Spawn(true, {0, 0, 0}, {0, 0, 10}, 3);
    CharacterSkinModelCreator& skins = Skins(c);
    const platform::Ref<platform::SceneObject> first = skins.CurrentModel();
    // Power 7 moves on to model 1, so the object destroyed next is a hidden one. Going back to 2
    // then finds its slot dead and has to fill it again.
    Enhancer().Step(7);
    DestroyNow(*first);
    Enhancer().Step(2);
    ASSERT_TRUE(skins.CurrentModel());
    EXPECT_FALSE(skins.CurrentModel().SameAs(first));
    EXPECT_EQ(skins.CurrentIndex(), 0);
    EXPECT_TRUE(skins.CurrentModel()->IsActiveInTree());
}

TEST_F(SkinTest, ADeadCharactersLooksDressTheNextCharacterAsFreshCopiesWould) {
    Character& dead = Release(true, {0, 0, -10}, {0, 0, 15}, 12);
    Run(0.5f);
    ASSERT_EQ(Skins(dead).CurrentIndex(), 2);
    // A raw pointer on purpose: the reference below turns null when the wearer dies, but the
    // address can still be compared with what the next character wears.
    platform::SceneObject* look = Skins(dead).CurrentModel().Get();
    // At power 12 the curve gives 1 + 12 / 50 = 1.24.
    ASSERT_GT(look->Node().LocalScale().x, 1.2f) << "grown with its wearer's power";
    const platform::Ref<platform::SceneObject> held = Skins(dead).CurrentModel();
    DestroyNow(dead.Owner());
    EXPECT_FALSE(held) << "gone, to what held it";

    Character& next = Release(true, {0, 0, -10}, {0, 0, 15}, 12);
    CharacterSkinModelCreator& skins = Skins(next);
    EXPECT_EQ(skins.CurrentModel().Get(), look) << "the dead one's look, not a new copy";
    EXPECT_EQ(look->Node().Parent(), &skins.Owner().Node());
    EXPECT_TRUE(look->IsActiveInTree());
    // Checked before a frame runs. A look that kept its old 1.24 would show the new wearer fully
    // grown at once.
    EXPECT_EQ(look->Node().LocalScale(), glm::vec3(1.0f)) << "back to its template, tweening from there";
    Run(0.5f);
    EXPECT_EQ(next.Root()->Animator()->State(), AnimatorState::Run) << "its state scripts tell the new wearer";
    EXPECT_GT(look->Node().LocalScale().x, 1.2f);
    // The message is evaluated just when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(exceptions.empty()) << exceptions.front();
}

TEST_F(SkinTest, TheTemplateScaleHoldsUntilTheFirstChangeThenTweensToTheCurveInAFifthOfASecond) {
    Character& c = Spawn(true, {0, 0, 0}, {0, 0, 10}, 0);
    CharacterSkinModelCreator& skins = Skins(c);
    platform::SceneObject& model = *skins.CurrentModel();
    EXPECT_EQ(model.Node().LocalScale(), glm::vec3(1.0f));
    Run(0.5f);
    EXPECT_EQ(model.Node().LocalScale(), glm::vec3(1.0f)) << "no parameters' power yet";
    Enhancer().Step(5);  // curve: 1 + power / 50
    // One frame is enough to leave 1.0 but not to reach 1.1, which tells a tween from a jump.
    Step();
    EXPECT_GT(model.Node().LocalScale().x, 1.0f);
    EXPECT_LT(model.Node().LocalScale().x, 1.1f);
    // Longer than the 0.2 s tween, so the scale has settled at 1 + 5 / 50.
    Run(0.25f);
    EXPECT_NEAR(model.Node().LocalScale().x, 1.1f, 1e-4f);
}

TEST_F(SkinTest, HidingAModelMidTweenStopsItsScalingAndAGoneModelIsLeftAlone) {
    Character& c = Spawn(true, {0, 0, 0}, {0, 0, 10}, 1);
    CharacterSkinModelCreator& skins = Skins(c);
    // Lets earlier scaling run out, so the tween seen below belongs to the step to 4.
    Run(0.3f);
    platform::SceneObject& first = *skins.CurrentModel();
    Enhancer().Step(4);  // same step: tween toward 1.08
    Step();
    ASSERT_TRUE(first.FindComponent<Codebase::CharacterFolder::Visualize::CharacterVisualizer>()->IsScaling());
    Enhancer().Step(9);  // next step: the first is hidden mid tween
    // Some value short of 1.08. It has to stay frozen, since a hidden model that went on scaling
    // would come back with a size nobody asked for.
    const glm::vec3 held = first.Node().LocalScale();
    Run(0.3f);
    EXPECT_EQ(first.Node().LocalScale(), held);
    // A model destroyed while its tween runs: nothing touches it afterwards.
    Enhancer().Step(20);
    // Power 20 shows model 3, and no frame has run since, so its tween is still under way when it
    // goes.
    DestroyNow(*skins.CurrentModel());
    Run(0.3f);
    EXPECT_TRUE(exceptions.empty()) << exceptions.front();
}

TEST_F(SkinTest, ARunningCharacterKeepsRunningThroughASwap) {
    Character& c = Release(true, {0, 0, -10}, {0, 0, 15}, 2);
    Run(0.5f);
    auto& animator = *c.Root()->Animator();
    ASSERT_EQ(animator.State(), AnimatorState::Run);
    // The power changes through the record here, not the enhancer, and has to reach the models
    // just the same: 2 + 10 = 12.
    c.Parameters()->Addition(10);  // 12: model 2
    EXPECT_EQ(Skins(c).CurrentIndex(), 2);
    Run(0.5f);
    EXPECT_EQ(animator.State(), AnimatorState::Run);
    auto* modelAnimator = Skins(c).CurrentModel()->FindComponent<platform::Animator>();
    // Right after a swap the new model may still be blending, so Run counts as either the current
    // state or the one being entered.
    EXPECT_TRUE(modelAnimator->CurrentState().IsName("Run") || modelAnimator->NextState().IsName("Run"));
    EXPECT_EQ(c.Root()->Mover()->Speed(), settings->CharacterSpeed);
}

}  // namespace
