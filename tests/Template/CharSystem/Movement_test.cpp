/*
 * Checks the movers that turn a direction or a destination into motion, on rigid bodies, character
 * capsules and navigation agents. A mover is built around its body component and then needs Reset
 * with a node before its transform or facing can be read; Reset also sets whether moving is on and
 * drops the arrival listeners. A test next gives a direction or destination and calls Move or Look
 * with a time step. Where physics or navigation has to act on the result, the test also advances
 * the runtime with Step.
 */
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "Engine/RuntimeFixture.h"
#include "Template/CharSystem/DestinatorNavMesh.h"
#include "Template/CharSystem/DestinatorPhysics.h"
#include "Template/CharSystem/DirectionController.h"
#include "Template/CharSystem/DirectionPhysics.h"
#include "Template/CharSystem/Exceptions/NonIntializedException.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"

using namespace Template::CharSystem;

namespace {

class Listener : public platform::Behaviour {
public:
    int reached = 0;
    // Counts calls, so that a doubled subscription or a repeated report shows up as a number above
    // 1.
    void Reached() { ++reached; }
};

class MovementTest : public gametest::RuntimeTest {
protected:
    // A flat floor of 40 x 40 at y = 0, walkable for agents.
    void Floor() {
        // The centre lies half the height of 1 below zero, which puts the top of the floor at y =
        // 0.
        env->LoadObjects(R"({"name": "Floor", "position": [0, -0.5, 0], "scale": [40, 1, 40],
            "components": [{"type": "Platform.BoxCollider"}, {"type": "Platform.NavWalkable"}]})");
    }
    platform::SceneObject& Body(const std::string& name, bool freezeRotation) {
        auto& o = runtime->CreateObject(name);
        o.Node().SetPosition({0, 0.5f, 0});
        o.AddComponent<platform::BoxCollider>();
        auto& rb = o.AddComponent<platform::RigidBody>();
        // One flag freezes all three axes, because a mover logs an error when its body is left
        // free to rotate.
        rb.SetFrozenRotation(freezeRotation, freezeRotation, freezeRotation);
        return o;
    }
    // Compares axis by axis, so a failure names the axis. Callers widen eps where rounding builds
    // up.
    static void Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
        EXPECT_NEAR(a.z, b.z, eps);
    }
};

TEST_F(MovementTest, UseBeforeResetAndResetWithoutANodeAreErrors) {
    // The body may be null at construction; what this test probes is the missing node.
    DirectionPhysics mover(nullptr, 1, 1);
    try {
        mover.transform();
        ADD_FAILURE() << "no error";
    } catch (const Exceptions::NonIntializedException& e) {
        EXPECT_STREQ(e.what(), "The object is didn't intialized please call the function Reset() before.");
    }
    // A direction may be set before Reset, but asking whether the mover faces it needs the node.
    mover.SetDirection({1, 0, 0});
    EXPECT_THROW(mover.isLooking(), Exceptions::NonIntializedException);
    try {
        mover.Reset(nullptr, true, true);
        ADD_FAILURE() << "no error";
    } catch (const platform::ArgumentNullException& e) {
        EXPECT_STREQ(e.what(), "The transform has a null value!...");
    }
}

TEST_F(MovementTest, DirectionsAreFlatAndUnitAndAVerticalOneIsZero) {
    auto& o = Body("mover", true);
    DirectionPhysics mover(platform::Ref<platform::RigidBody>(o.FindComponent<platform::RigidBody>()), 2, 90);
    mover.Reset(&o.Node(), true, true);
    Near(mover.direction(), {0, 0, 1});  // the node's forward
    struct Case {
        glm::vec3 in, out;
        bool moving;
    };
    // The y part is dropped before normalising: {3, 7, 4} becomes {3, 0, 4} with length 5, hence
    // {0.6, 0, 0.8}. A vertical input leaves nothing to normalise, so the result is zero and the
    // mover counts as not moving.
    const Case cases[] = {
        {{3, 7, 4}, {0.6f, 0, 0.8f}, true},
        {{0, 5, 0}, {0, 0, 0}, false},
        {{0, 0, 0}, {0, 0, 0}, false},
        {{-2, 0, 0}, {-1, 0, 0}, true},
    };
    for (const Case& k : cases) {
        mover.SetDirection(k.in);
        Near(mover.direction(), k.out);
        EXPECT_EQ(mover.isMoving(), k.moving);
    }
    mover.SetDirection({0, 5, 0});
    const glm::vec3 before = o.Node().Forward();
    // A zero direction gives no target to turn to, so Look has to leave the facing as it was.
    mover.Look(1);
    Near(o.Node().Forward(), before);
}

TEST_F(MovementTest, LookTurnsTheForwardVectorByAtMostTheTurningSpeed) {
    auto& o = runtime->CreateObject("turner");
    DirectionPhysics mover(nullptr, 1, 0.5f);  // half a unit of the forward vector per second
    mover.Reset(&o.Node(), true, true);
    mover.SetDirection({1, 0, 0});
    EXPECT_FALSE(mover.isLooking());
    // The way from (0,0,1) to (1,0,0) is 1.4142 long, so a step of 0.5 changes each axis by
    // 0.3535534: x rises to 0.3535534 and z falls to 0.6464466.
    mover.Look(1);
    // (0,0,1) moved 0.5 toward (1,0,0), then normalised.
    Near(o.Node().Forward(), glm::normalize(glm::vec3(0.3535534f, 0, 0.6464466f)), 1e-3f);
    // Ten more steps are more than the turn needs, so this also checks that it ends on the target
    // without overshooting.
    for (int i = 0; i < 10; ++i) mover.Look(1);
    Near(o.Node().Forward(), {1, 0, 0}, 1e-3f);
    EXPECT_TRUE(mover.isLooking());
    mover.SetEnableLook(false);
    // The new direction differs from the facing, so a turn would be seen if the switch were
    // ignored.
    mover.SetDirection({0, 0, -1});
    mover.Look(1);
    Near(o.Node().Forward(), {1, 0, 0}, 1e-3f);
}

TEST_F(MovementTest, ArrivalIsReportedOncePerDestinationToEachListenerOnce) {
    auto& o = Body("walker", true);
    auto& listener = MakeComponent<Listener>("listener");
    DestinatorPhysics mover(platform::Ref<platform::RigidBody>(o.FindComponent<platform::RigidBody>()), 3, 1);
    mover.Reset(&o.Node(), true, true);
    mover.SubscribeOnReached(&listener, &Listener::Reached);
    // The repeated subscription must not add a second entry: one arrival has to give 1, not 2.
    mover.SubscribeOnReached(&listener, &Listener::Reached);
    mover.Move(0.02f);
    EXPECT_EQ(listener.reached, 0) << "nothing is reported before a destination is given";
    // The destination is where the walker already stands, so it has arrived without moving. The
    // first Move reports that and the second must stay silent.
    mover.SetDestination(o.Node().Position(), false);
    EXPECT_FALSE(mover.isMoving());
    mover.Move(0.02f);
    mover.Move(0.02f);
    EXPECT_EQ(listener.reached, 1);
    mover.UnsubscribeOnReached(&listener, &Listener::Reached);
    mover.UnsubscribeOnReached(&listener, &Listener::Reached);
    // A fresh destination is needed here, because one that was already reported stays silent even
    // with a listener attached.
    mover.SetDestination(o.Node().Position(), false);
    mover.Move(0.02f);
    EXPECT_EQ(listener.reached, 1);
}

TEST_F(MovementTest, ResetDropsTheListenersAndAStoppedDestinatorNeverArrives) {
    auto& o = Body("walker", true);
    auto& listener = MakeComponent<Listener>("listener");
    DestinatorPhysics mover(platform::Ref<platform::RigidBody>(o.FindComponent<platform::RigidBody>()), 3, 1);
    mover.Reset(&o.Node(), true, true);
    mover.SubscribeOnReached(&listener, &Listener::Reached);
    // Passing false turns moving off and also drops the subscription made above, so the listener
    // is added again to show that the silence comes from the switch.
    mover.Reset(&o.Node(), false, true);
    mover.SubscribeOnReached(&listener, &Listener::Reached);
    mover.SetDestination(o.Node().Position(), false);
    mover.Move(0.02f);
    EXPECT_EQ(listener.reached, 0) << "moving is off";
    EXPECT_FALSE(mover.isMoving());
    // Moving is on again, but the listener is deliberately not added back after this Reset.
    mover.Reset(&o.Node(), true, true);
    mover.SetDestination(o.Node().Position(), false);
    mover.Move(0.02f);
    EXPECT_EQ(listener.reached, 0) << "the listener went with the reset";
}

TEST_F(MovementTest, APhysicsDestinatorPushesTowardThePointAndKeepsItsFall) {
    Floor();
    auto& o = Body("walker", true);
    auto& rb = *o.FindComponent<platform::RigidBody>();
    DestinatorPhysics mover(platform::Ref<platform::RigidBody>(o.FindComponent<platform::RigidBody>()), 4, 1);
    mover.Reset(&o.Node(), true, true);
    Near(mover.velocity(), {0, 0, 0});
    // The fall is set beforehand to show that Move replaces only x and z and leaves y at -2.
    rb.SetVelocity({0, -2, 0});
    mover.SetDestination({3, 0.5f, 4}, true);
    Near(mover.direction(), {3, 0, 4}, 1e-3f);  // not normalised
    // The point is 5 away on the ground, so velocity() is the unit vector {0.6, 0, 0.8} and the
    // body gets it times the speed of 4: {2.4, -2, 3.2}.
    mover.Move(0.02f);
    Near(mover.velocity(), {0.6f, 0, 0.8f}, 1e-3f);
    Near(rb.Velocity(), {2.4f, -2, 3.2f}, 1e-3f);
    // Move comes before Step so that the physics runs with the velocity just set. The limit of 120
    // passes makes a mover that never arrives fail at the check below instead of looping for ever.
    for (int i = 0; i < 120 && !mover.isDestinated(); ++i) {
        mover.Move(0.02f);
        Step();
    }
    EXPECT_TRUE(mover.isDestinated());
}

TEST_F(MovementTest, APhysicsDirectionMoverSetsOrBrakesTheHorizontalVelocity) {
    auto& o = Body("runner", false);
    auto& rb = *o.FindComponent<platform::RigidBody>();
    DirectionPhysics mover(platform::Ref<platform::RigidBody>(o.FindComponent<platform::RigidBody>()), 5, 1);
    mover.Reset(&o.Node(), true, true);
    rb.SetVelocity({0, -1, 0});
    mover.SetDirection({0, 0, -1});
    mover.Move(0.1f);
    Near(rb.Velocity(), {0, -1, -5});
    // Turning moving off makes Move slow the body down; the vertical -1 is left alone here too.
    mover.SetEnableMove(false);
    mover.Move(0.1f);  // brakes by 5 x 0.1
    Near(rb.Velocity(), {0, -1, -4.5f});
    // Twenty more brakes of 0.5 add up to 10, far beyond the 4.5 left, so this checks that braking
    // stops at zero and does not push the body backwards.
    for (int i = 0; i < 20; ++i) mover.Move(0.1f);
    Near(rb.Velocity(), {0, -1, 0});
}

TEST_F(MovementTest, AFreeRotatingBodyIsReportedAndTheMoverStillWorks) {
    std::vector<std::string> errors;
    // Subscribed before the movers exist, because the error is logged while one is being built.
    runtime->GetLog().Subscribe([&](const platform::LogMessage& m) {
        if (m.level == platform::LogLevel::Error) errors.push_back(m.text);
    });
    auto& free = Body("free", false);
    DirectionPhysics a(platform::Ref<platform::RigidBody>(free.FindComponent<platform::RigidBody>()), 1, 1);
    auto& frozen = Body("frozen", true);
    DirectionPhysics b(platform::Ref<platform::RigidBody>(frozen.FindComponent<platform::RigidBody>()), 1, 1);
    // Comparing the whole list also proves that the frozen body caused no error.
    EXPECT_EQ(errors, std::vector<std::string>{"Please freeze all rotation of rigidbody."});
}

TEST_F(MovementTest, AControllerMoverWalksTheCapsuleAndFallsToTheGround) {
    Floor();
    auto& o = runtime->CreateObject("hero");
    // Starting at height 3 leaves the capsule in the air, so it has to fall before it can be
    // grounded.
    o.Node().SetPosition({0, 3, 0});
    auto& capsule = o.AddComponent<platform::CharacterCapsule>();
    DirectionController mover(platform::Ref<platform::CharacterCapsule>(&capsule), 2, 10);
    mover.Reset(&o.Node(), true, true);
    EXPECT_FALSE(mover.groundedPlayer());
    mover.SetDirection({1, 0, 0});
    for (int i = 0; i < 120; ++i) {
        Step();
        mover.Move(1.0f / 60.0f);
    }
    EXPECT_TRUE(mover.groundedPlayer());
    EXPECT_NEAR(o.Node().Position().x, 4.0f, 0.2f) << "2 units per second for 2 seconds";
    // The height is only bounded: the capsule must have come down from 3 without sinking into the
    // floor at 0.
    EXPECT_LT(o.Node().Position().y, 1.5f);
    EXPECT_GT(o.Node().Position().y, 0.5f);
    EXPECT_LE(mover.playerVelocity().y, 0.0f);
    EXPECT_TRUE(mover.isMoving());
    // isMoving follows the direction that was given, so it turns false at once, without another
    // Move.
    mover.SetDirection({0, 0, 0});
    EXPECT_FALSE(mover.isMoving());
}

TEST_F(MovementTest, ANavMeshDestinatorSendsItsAgentAndScalesItsSpeed) {
    Floor();
    auto& o = runtime->CreateObject("agent");
    auto& agent = o.AddComponent<platform::NavAgent>();
    Step();
    DestinatorNavMesh mover(platform::Ref<platform::NavAgent>(&agent), 6, 1);
    mover.Reset(&o.Node(), true, true);
    EXPECT_FLOAT_EQ(agent.Speed(), 6);
    EXPECT_FLOAT_EQ(mover.Speed(), 6);
    // The argument is a factor, not an amount to add: 6 x 1.5 = 9, and the agent's own speed
    // follows.
    mover.IncreaseSpeedIn(1.5f);
    EXPECT_FLOAT_EQ(agent.Speed(), 9);
    EXPECT_FLOAT_EQ(mover.movingSpeed(), 9);
    auto& listener = MakeComponent<Listener>("listener");
    mover.SubscribeOnReached(&listener, &Listener::Reached);
    mover.SetDestination({5, 0, 5}, false);
    EXPECT_TRUE(mover.isMoving());
    // The way to {5, 0, 5} is about 7.07 units, under a second at speed 9, so 300 passes leave
    // ample room. The loop ends at the first report.
    for (int i = 0; i < 300 && listener.reached == 0; ++i) {
        Step();
        mover.Move(1.0f / 60.0f);
    }
    EXPECT_EQ(listener.reached, 1);
    EXPECT_TRUE(mover.isDestinated());
}

}  // namespace
