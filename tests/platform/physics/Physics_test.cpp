/*
 * Exercises the physics subsystem through scenes loaded from JSON: a test moves nodes or switches
 * components, steps the runtime, then reads event logs, queries or counters. PhysicsTest::Step
 * advances one fixed physics step per frame, in which new pairs are found and their callbacks
 * delivered. Probe turns these callbacks into strings, so whole event sequences can be compared.
 * Disabling a collider ends its pairs at once, destroying an object waits for a step, and queries
 * see moved nodes without one. The last test checks PairIndex alone against a std::map.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PairIndex.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestRuntime.h"

using namespace platform;

namespace {

// Writes every contact and trigger moment it hears as "<moment>:<other>".
class Probe : public Behaviour {
public:
    std::vector<std::string> heard;
    std::string disableColliderOnEnter;  // "yes": disables own collider inside the enter
    // Lets a scene set the field under the key "disableOnEnter".
    static void Describe(TypeBuilder<Probe>& t) { t.Field("disableOnEnter", &Probe::disableColliderOnEnter); }
    void OnTriggerBegin(Collider& c) override {
        heard.push_back("enter:" + c.Owner().Name());
        // Ends this collider's pairs before the call returns, so the exit callback runs nested
        // inside the enter. Writing the log line first keeps "enter" ahead of "exit" in the log.
        if (disableColliderOnEnter == "yes") FindComponent<Collider>()->SetEnabled(false);
    }
    void OnTriggerEnd(Collider& c) override { heard.push_back("exit:" + c.Owner().Name()); }
    void OnContactBegin(const Contact& c) override {
        heard.push_back("begin:" + c.Other().Name());
        // Keeps a copy, so the test can check the points after the step has delivered further
        // events.
        begun.push_back(c);
    }
    void OnContactEnd(const Contact& c) override { heard.push_back("end:" + c.Other().Name()); }
    std::vector<Contact> begun;  // each begin's contact, in order
};

class PhysicsTest : public testsupport::RuntimeTest {
protected:
    PhysicsWorld& World() { return rt->GetSubsystem<PhysicsWorld>(); }
    // The object must carry a Probe, as the result is dereferenced unchecked. The reference dies
    // with its scene and has to be fetched again after a Load.
    Probe& ProbeOf(const std::string& name) { return *Obj(name).FindComponent<Probe>(); }
    // One physics step per frame (fixed step 0.02 s).
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt->Step(0.02f);
    }
};

// A scene fragment that tests extend with a comma and more objects. The body is kinematic, so it
// stays where the test puts its node.
const char* kMover = R"({"name": "Mover", "position": [-3, 0, 0], "components": [
    {"type": "Platform.CapsuleCollider", "radius": 0.5, "height": 2},
    {"type": "Platform.RigidBody", "isKinematic": true},
    {"type": "Test.Probe"}]})";

}  // namespace

PLATFORM_REGISTER_COMPONENT(Probe, "Test.Probe")

TEST_F(PhysicsTest, AKinematicCapsuleCrossingATriggerEntersOnceAndExitsOnce) {
    Load(std::string(kMover) + R"(, {"name": "Gate", "components": [
        {"type": "Platform.BoxCollider", "size": [1, 2, 4], "isTrigger": true}, {"type": "Test.Probe"}]})");
    // The capsule's centre travels from x = -3 to 3 in steps of 0.1. With radius 0.5 against a
    // gate from -0.5 to 0.5, it overlaps while the centre is between -1 and 1, so 60 steps cover
    // the approach, the crossing and the departure.
    for (int i = 0; i < 60; ++i) {
        Obj("Mover").Node().Translate({0.1f, 0, 0});
        Step();
    }
    EXPECT_EQ(ProbeOf("Mover").heard, (std::vector<std::string>{"enter:Gate", "exit:Gate"}));
    EXPECT_EQ(ProbeOf("Gate").heard, (std::vector<std::string>{"enter:Mover", "exit:Mover"}));
}

// A jump can end several pairs in one step, among others that go on: each
// ended pair ends once, each one that goes on stays silent.
TEST_F(PhysicsTest, PairsEndedTogetherEndOnceWhileTheRestGoOn) {
    std::string scene = R"({"name": "Mover", "components": [{"type": "Platform.SphereCollider", "radius": 4},
        {"type": "Platform.RigidBody", "isKinematic": true}, {"type": "Test.Probe"}]})";
    for (int i = 0; i < 10; ++i)
        scene += R"(, {"name": "B)" + std::to_string(i) + R"(", "position": [)" + std::to_string(2 * i) +
                 R"(, 0, 0], "components": [{"type": "Platform.BoxCollider", "isTrigger": true}]})";
    Load(scene);
    // The test's own record of the boxes the mover is in, built only from the events heard. A
    // missing or repeated event makes it differ from the geometry.
    std::set<std::string> inside;
    size_t heard = 0;
    // Going from 0.25 to 9.25 ends B0 to B2 and begins B3 to B6 in one step, while 30 leaves all
    // ten boxes. None of the positions puts a box exactly at the 4.5 limit, so rounding cannot
    // decide a case.
    for (const float x : {0.25f, 9.25f, 4.25f, 17.25f, 1.25f, 11.25f, 9.25f, 30.0f, 8.25f}) {
        Obj("Mover").Node().SetPosition({x, 0, 0});
        Step();
        // Worked out from the geometry: a box of half width 0.5 touches the sphere of radius 4
        // while their centres are less than 4.5 apart. At x = 0.25, B2 is 3.75 away and counts, B3
        // is 5.75 away and does not.
        std::set<std::string> expected;
        for (int i = 0; i < 10; ++i)
            if (std::abs(x - 2.0f * static_cast<float>(i)) - 0.5f < 4.0f) expected.insert("B" + std::to_string(i));
        const std::vector<std::string>& log = ProbeOf("Mover").heard;
        // The cursor survives the outer loop, so each log line is checked once, at the position
        // that caused it.
        for (; heard < log.size(); ++heard) {
            const std::string& e = log[heard];
            const std::string box = e.substr(e.find(':') + 1);
            // The insert fails on a second enter without an exit between, and the erase below
            // returns 0 for an exit without an enter.
            if (e.starts_with("enter:")) EXPECT_TRUE(inside.insert(box).second) << e << " at x = " << x;
            else EXPECT_EQ(inside.erase(box), 1u) << e << " at x = " << x;
        }
        EXPECT_EQ(inside, expected) << "x = " << x;
        EXPECT_EQ(World().PairCount(), expected.size()) << "x = " << x;
    }
}

namespace {
struct InheritedProbe : Probe {};
struct UnlistedProbe : Probe {};  // never registered
}  // namespace

TEST_F(PhysicsTest, CallbacksReachListenersAddedLaterWhereverTheirOverrideLives) {
    // Neither object listens at first; listeners join before the crossing.
    Load(R"({"name": "Mover", "position": [-3, 0, 0], "components": [
            {"type": "Platform.CapsuleCollider", "radius": 0.5, "height": 2},
            {"type": "Platform.RigidBody", "isKinematic": true}]},
        {"name": "Gate", "components": [{"type": "Platform.BoxCollider", "size": [1, 2, 4], "isTrigger": true}]})");
    // Puts both colliders into the physics world while nothing listens, so a decision made at that
    // time about who needs callbacks would be out of date later.
    Step();
    // The callback overrides are in the base class Probe, so a check that looks only at the added
    // type itself would miss them.
    InheritedProbe& mover = Obj("Mover").AddComponent<InheritedProbe>();
    // Attached without its static type, of a type the registry does not know.
    auto& gate = static_cast<Probe&>(Obj("Gate").AttachComponent(std::make_unique<UnlistedProbe>()));
    for (int i = 0; i < 60; ++i) {
        Obj("Mover").Node().Translate({0.1f, 0, 0});
        Step();
    }
    EXPECT_EQ(mover.heard, (std::vector<std::string>{"enter:Gate", "exit:Gate"}));
    EXPECT_EQ(gate.heard, (std::vector<std::string>{"enter:Mover", "exit:Mover"}));
}

TEST_F(PhysicsTest, ASolidContactBeginsOnceWhileTouchingAndEndsOnSeparation) {
    Load(std::string(kMover) + R"(, {"name": "Wall", "position": [0, 0, 0], "components": [
        {"type": "Platform.BoxCollider", "size": [1, 4, 4]}, {"type": "Test.Probe"}]})");
    // Capsule surface at x = -2.5 + 0.5: moves into touching and stays there.
    Obj("Mover").Node().SetPosition({-1.0f, 0, 0});
    // With its centre at x = -1 and radius 0.5, the capsule's surface lies exactly on the wall's
    // face at -0.5. A gap of zero counts as contact, and the ten steps show that a lasting contact
    // begins once.
    Step(10);
    EXPECT_EQ(ProbeOf("Mover").heard, (std::vector<std::string>{"begin:Wall"}));
    EXPECT_EQ(ProbeOf("Wall").heard, (std::vector<std::string>{"begin:Mover"}));
    ASSERT_FALSE(ProbeOf("Mover").begun.empty());
    const Contact& c = ProbeOf("Mover").begun.back();
    ASSERT_GT(c.pointCount, 0);
    // Normal points from the wall toward the capsule (-x); point on the wall's face.
    EXPECT_NEAR(c.points[0].normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(c.points[0].point.x, -0.5f, 1e-2f);
    // Leaves a gap of 2 between the capsule's surface and the wall's face, so a single step ends
    // the contact.
    Obj("Mover").Node().SetPosition({-3.0f, 0, 0});
    Step();
    EXPECT_EQ(ProbeOf("Mover").heard, (std::vector<std::string>{"begin:Wall", "end:Wall"}));
}

// Contacts beginning in one step keep their own points, also when a
// callback between them ends other pairs (delivered from inside it), and
// each side sees them from its own collider.
TEST_F(PhysicsTest, ContactsBegunTogetherKeepTheirPointsAcrossPairsEndedBetweenThem) {
    // Ids in this order: the step delivers WallL's begin, the gate's enter
    // (whose gate switches its own collider off), then WallR's begin.
    Load(R"({"name": "Mover", "position": [-3, 0, 0], "components": [
            {"type": "Platform.CapsuleCollider", "radius": 0.5, "height": 2},
            {"type": "Platform.RigidBody", "isKinematic": true}, {"type": "Test.Probe"}]},
        {"name": "WallL", "position": [-0.95, 0, 0], "components": [
            {"type": "Platform.BoxCollider", "size": [1, 4, 4]}, {"type": "Test.Probe"}]},
        {"name": "Gate", "position": [30, 0, 0], "components": [
            {"type": "Platform.BoxCollider", "size": [1, 4, 4], "isTrigger": true},
            {"type": "Test.Probe", "disableOnEnter": "yes"}]},
        {"name": "WallR", "position": [0.95, 0, 0], "components": [
            {"type": "Platform.BoxCollider", "size": [1, 4, 4]}, {"type": "Test.Probe"}]})");
    // Brings all colliders into the world while they are apart: the mover's surface reaches x =
    // -2.5, WallL starts at -1.45 and the gate is far off.
    Step();
    Obj("Gate").Node().SetPosition({0, 0, 0});
    Obj("Mover").Node().SetPosition({0, 0, 0});
    // Both moves are picked up by this one step, so the three pairs begin together. The mover
    // spans -0.5 to 0.5 and reaches 0.05 into each wall, whose faces lie at -0.45 and 0.45.
    Step();
    // The exit stands between the two begins because the gate switches its collider off inside its
    // own enter, while WallR's begin is still waiting for delivery.
    EXPECT_EQ(ProbeOf("Mover").heard,
              (std::vector<std::string>{"begin:WallL", "enter:Gate", "exit:Gate", "begin:WallR"}));
    // These were copied during delivery, so points overwritten by the nested exit would show up as
    // wrong values here.
    const std::vector<Contact>& mover = ProbeOf("Mover").begun;
    ASSERT_EQ(mover.size(), 2u);
    for (const Contact& c : mover) ASSERT_GT(c.pointCount, 0);
    // From the mover: each normal points from that wall toward it, each
    // point on that wall's face.
    EXPECT_NEAR(mover[0].points[0].normal.x, 1.0f, 1e-3f);
    EXPECT_NEAR(mover[0].points[0].point.x, -0.45f, 1e-2f);
    EXPECT_NEAR(mover[1].points[0].normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(mover[1].points[0].point.x, 0.45f, 1e-2f);
    // From the walls: toward the wall, on the mover's surface.
    for (const char* wall : {"WallL", "WallR"}) {
        const std::vector<Contact>& seen = ProbeOf(wall).begun;
        ASSERT_EQ(seen.size(), 1u) << wall;
        ASSERT_GT(seen[0].pointCount, 0) << wall;
        // Seen from a wall, the normal is reversed: WallL lies on the mover's negative side and
        // expects -1, WallR expects 1.
        const float side = std::string(wall) == "WallL" ? -1.0f : 1.0f;
        EXPECT_NEAR(seen[0].points[0].normal.x, side, 1e-3f) << wall;
        EXPECT_NEAR(seen[0].points[0].point.x, 0.5f * side, 1e-2f) << wall;
        EXPECT_EQ(seen[0].collider, Obj("Mover").FindComponent<Collider>()) << wall;
    }
}

TEST_F(PhysicsTest, BoxesCloseButApartDoNotTouch) {
    // Bounding boxes overlap, the shapes do not: a sphere at a box's corner.
    Load(R"({"name": "Ball", "position": [0.9, 0.9, 0], "components": [
        {"type": "Platform.SphereCollider", "radius": 0.5}, {"type": "Platform.RigidBody", "isKinematic": true},
        {"type": "Test.Probe"}]},
        {"name": "Block", "components": [{"type": "Platform.BoxCollider", "size": [1, 1, 1]}]})");
    // The box's corner is at (0.5, 0.5) and the ball's centre at (0.9, 0.9), which is about 0.57
    // away and more than the radius of 0.5. The bounds still overlap by 0.1 on both axes, so a
    // test of bounds alone would report a contact.
    Step(3);
    EXPECT_TRUE(ProbeOf("Ball").heard.empty());
}

TEST_F(PhysicsTest, TwoStaticCollidersNeverReportEachOther) {
    Load(R"({"name": "A", "components": [{"type": "Platform.BoxCollider"}, {"type": "Test.Probe"}]},
            {"name": "B", "components": [{"type": "Platform.BoxCollider", "isTrigger": true}, {"type": "Test.Probe"}]})");
    // Both boxes stand in the same place and one is a trigger, yet neither has a body. A pair
    // needs at least one side that can move.
    Step(3);
    EXPECT_TRUE(ProbeOf("A").heard.empty());
    EXPECT_TRUE(ProbeOf("B").heard.empty());
}

TEST_F(PhysicsTest, TheLayerMatrixStopsEventsBetweenBlockedLayers) {
    // The tests using this file rely on layer 8 being Red and layer 9 Blue, with the pairing of
    // the two blocked.
    World().LoadSettings(std::string(HUBRUSH_TEST_ASSETS) + "/physics/Physics.json");
    Load(R"({"name": "RedMover", "layer": 8, "components": [{"type": "Platform.SphereCollider"},
             {"type": "Platform.RigidBody", "isKinematic": true}, {"type": "Test.Probe"}]},
            {"name": "BlueZone", "layer": 9, "components": [{"type": "Platform.BoxCollider", "isTrigger": true}, {"type": "Test.Probe"}]},
            {"name": "RedZone", "layer": 8, "components": [{"type": "Platform.BoxCollider", "isTrigger": true}, {"type": "Test.Probe"}]})");
    Step(2);
    EXPECT_EQ(ProbeOf("RedMover").heard, (std::vector<std::string>{"enter:RedZone"}));
    EXPECT_TRUE(ProbeOf("BlueZone").heard.empty());
    // Changing layer ends the pair that is now blocked and starts the allowed one.
    Obj("RedMover").SetLayer(9);
    // The step applies the new layer: the exit from RedZone comes before the enter into BlueZone,
    // although nothing has moved.
    Step(2);
    EXPECT_EQ(ProbeOf("RedMover").heard,
              (std::vector<std::string>{"enter:RedZone", "exit:RedZone", "enter:BlueZone"}));
    EXPECT_EQ(ProbeOf("RedZone").heard, (std::vector<std::string>{"enter:RedMover", "exit:RedMover"}));
}

TEST_F(PhysicsTest, LayersThatPairWithNoneOfThemselvesStillMeetTheRestAndEachOtherOnceAllowed) {
    // Red bodies first pass through one another (they share the
    // broadphase's crowd tree), then, with the layers changed, collide.
    auto settings = [&](const std::string& blocked) {
        const std::filesystem::path file = env->DataDir() / "Layers.json";
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before LoadSettings reads it.
        std::ofstream(file) << R"({"layers": {"0": "Default", "8": "Red", "9": "Blue"}, "blockedPairs": [)" + blocked +
                                   "]}";
        World().LoadSettings(file.string());
    };
    // With Red blocked against itself and Blue, the red bodies can still pair with the zone and
    // the wall, which are on the default layer.
    settings(R"(["Red", "Red"], ["Red", "Blue"])");
    Load(R"({"name": "RedA", "layer": 8, "components": [{"type": "Platform.CapsuleCollider", "radius": 0.5, "height": 2},
                {"type": "Platform.RigidBody", "isKinematic": true}, {"type": "Test.Probe"}]},
            {"name": "RedB", "layer": 8, "position": [0.5, 0, 0], "components": [
                {"type": "Platform.CapsuleCollider", "radius": 0.5, "height": 2},
                {"type": "Platform.RigidBody", "isKinematic": true}, {"type": "Test.Probe"}]},
            {"name": "Zone", "components": [{"type": "Platform.BoxCollider", "size": [4, 4, 4], "isTrigger": true}]},
            {"name": "Wall", "position": [0.25, 0, 0.5], "components": [{"type": "Platform.BoxCollider", "size": [4, 4, 0.2]}]})");
    // The two capsules are 0.5 apart with radii of 0.5, so they overlap deeply, and the missing
    // begin between them comes from the layers alone. The wall's near face at z = 0.4 lies inside
    // both capsules.
    Step(2);
    EXPECT_EQ(ProbeOf("RedA").heard, (std::vector<std::string>{"enter:Zone", "begin:Wall"}));
    EXPECT_EQ(ProbeOf("RedB").heard, (std::vector<std::string>{"enter:Zone", "begin:Wall"}));
    RaycastHit hit;
    // The mask admits layer 8 only. RedA's surface is met at z = -0.5, before the ray could touch
    // RedB, which shows that bodies whose layer does not pair with itself are still found by
    // queries.
    ASSERT_TRUE(World().Raycast({0, 0, -5}, {0, 0, 1}, hit, 10.0f, 1u << 8));
    EXPECT_EQ(&hit.collider->Owner(), &Obj("RedA"));

    ProbeOf("RedA").heard.clear();
    // Red may now meet Red. The bodies have not moved, so the pair has to be found because of the
    // changed settings alone.
    settings(R"(["Red", "Blue"])");
    Step(2);
    const std::vector<std::string>& heard = ProbeOf("RedA").heard;
    // Only this begin is required; what else the reload makes RedA hear is left open.
    EXPECT_NE(std::find(heard.begin(), heard.end(), "begin:RedB"), heard.end());
}

TEST_F(PhysicsTest, SettingsNameTheFileAndPathOfAnUnknownLayer) {
    const std::string file = std::string(HUBRUSH_TEST_ASSETS) + "/physics/BadLayer.json";
    // Caught by hand because the error's file and path are checked as well. The FAIL covers a load
    // that throws nothing.
    try {
        World().Settings().LoadFile(file);
        FAIL() << "no error";
    } catch (const DataFileError& e) {
        EXPECT_EQ(e.File(), file);
        // Points at the second name of the first blocked pair.
        EXPECT_EQ(e.JsonPath(), "/blockedPairs/0/1");
    }
    // A failed load must leave the earlier settings in force.
    EXPECT_EQ(World().Settings().LayerName(0), "Default");  // unchanged
}

TEST_F(PhysicsTest, DisablingATriggerWhileTouchingEndsThePairAtOnceAndReenablingEntersAgain) {
    Load(std::string(R"({"name": "Mover", "components": [{"type": "Platform.SphereCollider"},
             {"type": "Platform.RigidBody", "isKinematic": true}, {"type": "Test.Probe"}]},
         {"name": "Panel", "components": [{"type": "Platform.BoxCollider", "isTrigger": true},
             {"type": "Test.Probe", "disableOnEnter": "yes"}]})"));
    // The panel's probe disables its own collider during the enter, so this single step yields
    // both the enter and the exit on each side.
    Step();
    EXPECT_EQ(ProbeOf("Mover").heard, (std::vector<std::string>{"enter:Panel", "exit:Panel"}));
    EXPECT_EQ(ProbeOf("Panel").heard, (std::vector<std::string>{"enter:Mover", "exit:Mover"}));
    Step(3);  // resting: nothing more
    EXPECT_EQ(ProbeOf("Mover").heard.size(), 2u);
    // Without this the panel would switch itself off again in the next enter, and the last event
    // would be an exit.
    ProbeOf("Panel").disableColliderOnEnter.clear();
    Obj("Panel").FindComponent<Collider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(ProbeOf("Mover").heard.back(), "enter:Panel");
}

// A muted side hears nothing, neither on its object nor on its body's, while
// the pair goes on and its other side hears it all.
TEST_F(PhysicsTest, AMutedColliderKeepsItsPairsButItsSideHearsNothingTillUnmuted) {
    Load(R"({"name": "Fighter", "components": [{"type": "Platform.RigidBody", "isKinematic": true},
              {"type": "Test.Probe"}], "children": [{"name": "Finder", "components": [
              {"type": "Platform.SphereCollider", "radius": 1, "isTrigger": true}, {"type": "Test.Probe"}]}]},
            {"name": "Other", "position": [5, 0, 0], "components": [{"type": "Platform.BoxCollider"},
              {"type": "Platform.RigidBody", "isKinematic": true}, {"type": "Test.Probe"}]})");
    // The trigger sits on the child while the body sits on the parent, so one pair has two
    // listeners on this side: the child and the object with the body.
    Collider& finder = *Obj("Fighter").Node().Child(0).Owner().FindComponent<Collider>();
    Probe& finderProbe = *Obj("Fighter").Node().Child(0).Owner().FindComponent<Probe>();
    finder.SetCallbacksMuted(true);
    Obj("Other").Node().SetPosition({1, 0, 0});
    Step();
    EXPECT_TRUE(finderProbe.heard.empty());
    EXPECT_TRUE(ProbeOf("Fighter").heard.empty()) << "the body's object hears through the muted side too";
    // The name comes from the collider's own object, not from the object that carries the body.
    EXPECT_EQ(ProbeOf("Other").heard, (std::vector<std::string>{"enter:Finder"}));
    finder.SetCallbacksMuted(false);
    // Two steps with the pair still touching: an unmuted collider joins it midway and is not told
    // of a begin it missed.
    Step(2);
    EXPECT_TRUE(finderProbe.heard.empty()) << "unmuting replays no begin";
    EXPECT_EQ(ProbeOf("Other").heard.size(), 1u) << "the pair went on";
    // Moves the box out of the sphere's reach of 1, so the end is the first thing the unmuted side
    // hears.
    Obj("Other").Node().SetPosition({5, 0, 0});
    Step();
    EXPECT_EQ(finderProbe.heard, (std::vector<std::string>{"exit:Other"}));
    EXPECT_EQ(ProbeOf("Fighter").heard, (std::vector<std::string>{"exit:Other"}));
    EXPECT_EQ(ProbeOf("Other").heard, (std::vector<std::string>{"enter:Finder", "exit:Finder"}));

    // A finder going with its object while its fighter stays, the other
    // side muted: the fighter still hears the end, through the body.
    Obj("Other").Node().SetPosition({1, 0, 0});
    // Starts the pair again with both sides listening, which gives Other its third event.
    Step();
    Obj("Other").FindComponent<Collider>()->SetCallbacksMuted(true);
    // Only the child goes. Fighter and its body stay, and the pair's end has to reach them
    // although the collider it belonged to is being removed.
    rt->Destroy(Obj("Fighter").Node().Child(0).Owner());
    Step();
    EXPECT_EQ(ProbeOf("Fighter").heard, (std::vector<std::string>{"exit:Other", "enter:Other", "exit:Other"}));
    // Two events from the first meeting and the enter of the second; the muted side does not hear
    // the final exit.
    EXPECT_EQ(ProbeOf("Other").heard.size(), 3u);
    EXPECT_EQ(World().PairCount(), 0u);
}

TEST_F(PhysicsTest, AStaticColliderDisabledForAWhileIsGoneFromQueriesAndComesBackAsItIsThen) {
    Load(R"({"name": "Wall", "position": [0, 0, 5], "components": [{"type": "Platform.BoxCollider"}]})");
    BoxCollider& wall = *Obj("Wall").FindComponent<BoxCollider>();
    struct Case {
        const char* meanwhile;
        std::function<void()> change;
        float distance;  // of the ray along +z from the origin, on every layer
        bool seenOnLayer0;
    };
    // The changes add up from case to case, as the scene is loaded once. The near face is at 5 -
    // 0.5 = 4.5, then 7 - 0.5 = 6.5 after the move, then 7 - 1.5 = 5.5 once the box is 3 deep, and
    // the layer change leaves it there.
    const Case cases[] = {
        {"nothing", [] {}, 4.5f, true},
        {"moved", [&] { Obj("Wall").Node().SetPosition({0, 0, 7}); }, 6.5f, true},
        {"resized", [&] { wall.SetSize({1, 1, 3}); }, 5.5f, true},
        {"put on another layer", [&] { Obj("Wall").SetLayer(3); }, 5.5f, false},
    };
    RaycastHit hit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        // Takes effect for queries straight away; the ray below runs before any step.
        wall.SetEnabled(false);
        EXPECT_FALSE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, PhysicsWorld::kAllLayers));
        Step();
        c.change();
        // A change made to a disabled collider must not bring it back into queries.
        EXPECT_FALSE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, PhysicsWorld::kAllLayers));
        wall.SetEnabled(true);
        // No step lies between enabling and this query, so the wall has to return with its current
        // position, size and layer by itself.
        ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, PhysicsWorld::kAllLayers));
        EXPECT_EQ(hit.collider.Get(), &wall);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_EQ(World().Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, 1u), c.seenOnLayer0);
        // The count covers disabled static colliders whose physics object is kept aside. An
        // enabled one is back in use and no longer counted.
        EXPECT_EQ(World().ParkedCount(), 0u);
        Step();
    }
    // Freed while disabled: its kept object goes with it.
    wall.SetEnabled(false);
    EXPECT_EQ(World().ParkedCount(), 1u);
    rt->Destroy(Obj("Wall"));
    // The destruction is carried out in this step, after which neither the kept object nor the
    // collider is counted.
    Step();
    EXPECT_EQ(World().ParkedCount(), 0u);
    EXPECT_EQ(World().ColliderCount(), 0u);
}

TEST_F(PhysicsTest, DestroyingAnObjectWhileTouchingEndsItsPairsForTheSurvivor) {
    Load(std::string(kMover) + R"(, {"name": "Zone", "position": [-3, 0, 0], "components": [
        {"type": "Platform.BoxCollider", "isTrigger": true}, {"type": "Test.Probe"}]})");
    Step();
    ASSERT_EQ(ProbeOf("Zone").heard, (std::vector<std::string>{"enter:Mover"}));
    // The survivor's callback asks the leaving collider for its owner's name, so the pair has to
    // be ended while that object still exists.
    rt->Destroy(Obj("Mover"));
    Step();
    EXPECT_EQ(ProbeOf("Zone").heard, (std::vector<std::string>{"enter:Mover", "exit:Mover"}));
    EXPECT_EQ(World().PairCount(), 0u);
    // Only the zone's collider is left.
    EXPECT_EQ(World().ColliderCount(), 1u);
}

// A collider with many pairs keeps them in several lists, which its leaving
// walks side by side: the ends still come as one list would give them, the
// last pair to begin ending first.
TEST_F(PhysicsTest, ALeavingColliderEndsItsPairsNewestFirst) {
    struct Case {
        const char* mover;  // a Bullet object, or a moving trigger sphere with its one list
        const char* box;    // each partner, a trigger where the mover is not
    };
    // The box is a trigger when the capsule is solid, and solid when the sphere is the trigger, so
    // both rounds produce trigger events and the same "exit:" lines can be expected.
    for (const Case& c : {Case{R"({"type": "Platform.CapsuleCollider", "radius": 0.5, "height": 2})",
                               R"({"type": "Platform.BoxCollider", "isTrigger": true})"},
                          Case{R"({"type": "Platform.SphereCollider", "radius": 1, "isTrigger": true})",
                               R"({"type": "Platform.BoxCollider"})"}}) {
        std::string scene = std::string(R"({"name": "Mover", "components": [)") + c.mover +
                            R"(, {"type": "Platform.RigidBody", "isKinematic": true}, {"type": "Test.Probe"}]})";
        // The boxes wait from y = 50 upwards, 5 apart, out of the mover's reach and clear of each
        // other.
        for (int i = 0; i < 11; ++i)
            scene += R"(, {"name": "B)" + std::to_string(i) + R"(", "position": [0, )" + std::to_string(50 + 5 * i) +
                     R"(, 0], "components": [)" + c.box + "]}";
        Load(scene);
        // One more partner each step, in an order apart from their ids.
        std::vector<std::string> begun, ended;
        // The order matches neither rising nor falling ids, so ends sorted by id would fail the
        // comparison with the reversed order of beginning.
        for (const int i : {3, 0, 7, 10, 1, 9, 4, 2, 8, 6, 5}) {
            Obj("B" + std::to_string(i)).Node().SetPosition({0.0f, 0.0f, 0.0f});
            Step();
            begun.push_back("B" + std::to_string(i));
        }
        ASSERT_EQ(World().PairCount(), begun.size()) << c.mover;
        for (auto it = begun.rbegin(); it != begun.rend(); ++it) ended.push_back("exit:" + *it);
        // Marks where the eleven enters stop, so that only the exits are compared.
        const size_t heardBefore = ProbeOf("Mover").heard.size();
        // The exits are delivered before this call returns, which is why no step follows.
        Obj("Mover").FindComponent<Collider>()->SetEnabled(false);
        const std::vector<std::string>& heard = ProbeOf("Mover").heard;
        EXPECT_EQ(std::vector<std::string>(heard.begin() + static_cast<long>(heardBefore), heard.end()), ended)
                << c.mover;
        EXPECT_EQ(World().PairCount(), 0u) << c.mover;
    }
}

TEST_F(PhysicsTest, RaycastReturnsTheNearestHitWithinReachOnTheMaskedLayers) {
    Load(R"({"name": "Near", "position": [0, 0, 5], "layer": 3, "components": [{"type": "Platform.BoxCollider"}]},
            {"name": "Far", "position": [0, 0, 10], "components": [{"type": "Platform.SphereCollider", "radius": 1}]},
            {"name": "Hidden", "position": [0, 0, 2], "layer": 2, "components": [{"type": "Platform.BoxCollider"}]})");
    // Takes layer 2 out of the queries that pass no mask of their own, so the next ray ignores the
    // closer object named Hidden.
    World().Settings().SetDefaultQueryLayers(~(1u << 2));
    RaycastHit hit;
    // The direction has length 2, yet the distance below is 4.5 in world units, so the length of
    // the direction must not scale the result.
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 2}, hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    struct Case {
        float maxDistance;
        uint32_t mask;
        const char* expected;  // nullptr: no hit
    };
    const uint32_t visible = ~(1u << 2), noNear = ~((1u << 2) | (1u << 3));
    // Near's face is at 4.5 and a reach of 4.4 falls short of it. Without layer 3 the next surface
    // is Far's at 10 - 1 = 9, so a reach of 8.9 finds nothing. With every layer allowed, Hidden
    // comes first at 1.5. An infinite reach has to work like a large one.
    for (const Case& c : {Case{4.4f, visible, nullptr}, Case{100.0f, noNear, "Far"}, Case{8.9f, noNear, nullptr},
                          Case{100.0f, PhysicsWorld::kAllLayers, "Hidden"},
                          Case{PhysicsWorld::kInfinity, noNear, "Far"}}) {
        RaycastHit h;
        const bool found = World().Raycast({0, 0, 0}, {0, 0, 1}, h, c.maxDistance, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(found) << c.maxDistance;
        } else {
            ASSERT_TRUE(found) << c.maxDistance;
            EXPECT_EQ(h.collider->Owner().Name(), c.expected);
        }
    }
    // Moved this frame: queries see the node where it is now.
    Obj("Near").Node().SetPosition({0, 0, 3});
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

TEST_F(PhysicsTest, SphereOverlapFillsTheBufferNearestFirstAndReportsTheCount) {
    Load(R"({"name": "C", "position": [3, 0, 0], "components": [{"type": "Platform.SphereCollider"}]},
            {"name": "A", "position": [1, 0, 0], "components": [{"type": "Platform.BoxCollider"}]},
            {"name": "B", "position": [0, 0, 2], "components": [{"type": "Platform.CapsuleCollider", "axis": 0}]},
            {"name": "Out", "position": [0, 0, -9], "components": [{"type": "Platform.SphereCollider"}]},
            {"name": "Other", "position": [-0.25, 0, 0], "layer": 5, "components": [{"type": "Platform.SphereCollider"}]})");
    // Reused by several queries below to show which slots a query writes.
    std::array<Ref<Collider>, 3> buffer;
    const uint32_t mask = ~(1u << 5);
    EXPECT_EQ(World().OverlapSphere({0, 0, 0}, 3.0f, buffer, mask), 3);
    EXPECT_EQ(buffer[0]->Owner().Name(), "A");  // surface 0.5 away
    EXPECT_EQ(buffer[1]->Owner().Name(), "B");  // 1.5
    EXPECT_EQ(buffer[2]->Owner().Name(), "C");  // 2.5
    // A smaller query leaves the slots past its count as they were.
    EXPECT_EQ(World().OverlapSphere({0, 0, 0}, 1.0f, buffer, mask), 1);
    EXPECT_EQ(buffer[0]->Owner().Name(), "A");
    EXPECT_EQ(buffer[1]->Owner().Name(), "B");
    std::array<Ref<Collider>, 1> one;
    // Three colliders are within reach but one slot is given: the result is the number written,
    // and the slot goes to the nearest.
    EXPECT_EQ(World().OverlapSphere({0, 0, 0}, 3.0f, one, mask), 1);
    EXPECT_EQ(one[0]->Owner().Name(), "A");
    // Without a mask, Other joins in and four colliders are within reach. The buffer holds three,
    // so C, the farthest, is left out.
    EXPECT_EQ(World().OverlapSphere({0, 0, 0}, 3.0f, buffer), 3);
    EXPECT_EQ(buffer[0]->Owner().Name(), "Other");  // touches the centre
}

TEST_F(PhysicsTest, ADynamicBodyFallsAndRestsOnTheGround) {
    Load(R"({"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "Platform.BoxCollider", "size": [10, 1, 10]}]},
            {"name": "Crate", "position": [0, 3, 0], "components": [{"type": "Platform.BoxCollider"},
             {"type": "Platform.RigidBody", "mass": 2, "freezeRotation": [true, true, true]}, {"type": "Test.Probe"}]})");
    // 150 steps of 0.02 s give the crate 3 s to fall 2.5 and settle. The ground's top is at y = 0,
    // so a box of half height 0.5 comes to rest with its centre at 0.5.
    Step(150);
    EXPECT_NEAR(Obj("Crate").Node().Position().y, 0.5f, 0.05f);
    // Only the first event is fixed, as a small bounce could end and begin the contact again.
    EXPECT_EQ(ProbeOf("Crate").heard.front(), "begin:Ground");
    EXPECT_NEAR(glm::length(Obj("Crate").FindComponent<RigidBody>()->Velocity()), 0.0f, 0.05f);
}

TEST_F(PhysicsTest, ABodyWithoutGravityKeepsItsVelocity) {
    Load(R"({"name": "Puck", "components": [{"type": "Platform.SphereCollider"},
             {"type": "Platform.RigidBody", "useGravity": false}]})");
    auto* body = Obj("Puck").FindComponent<RigidBody>();
    body->SetVelocity({1, 0, 0});
    // At 1 unit per second, 50 steps of 0.02 s carry the puck 1 unit along x. The tight limit on y
    // shows that no gravity was applied.
    Step(50);  // one second
    EXPECT_NEAR(Obj("Puck").Node().Position().x, 1.0f, 0.05f);
    EXPECT_NEAR(Obj("Puck").Node().Position().y, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, ACharacterCapsuleSlidesAlongAWallAndStandsOnTheFloor) {
    Load(R"({"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "Platform.BoxCollider", "size": [20, 1, 20]}]},
            {"name": "Wall", "position": [2, 1, 0], "components": [{"type": "Platform.BoxCollider", "size": [1, 2, 20]}]},
            {"name": "Hero", "position": [0, 1, 0], "components": [{"type": "Platform.CharacterCapsule", "radius": 0.5, "height": 2}]})");
    auto* hero = Obj("Hero").FindComponent<CharacterCapsule>();
    // Diagonal into the wall and down into the floor: slides along +z.
    for (int i = 0; i < 20; ++i) hero->Move({0.2f, -0.1f, 0.2f});
    const glm::vec3 p = Obj("Hero").Node().Position();
    EXPECT_NEAR(p.x, 1.0f, 0.02f);  // wall face at x = 1.5, capsule radius 0.5
    EXPECT_NEAR(p.y, 1.0f, 0.05f);
    EXPECT_NEAR(p.z, 4.0f, 0.1f);
    EXPECT_TRUE(hero->IsGrounded());
    // The grounded state follows the latest move, so rising by 1 clears it without a step.
    hero->Move({0, 1, 0});
    EXPECT_FALSE(hero->IsGrounded());
}

TEST_F(PhysicsTest, AnInactiveObjectsColliderIsNotInTheWorld) {
    Load(R"({"name": "Off", "active": false, "components": [{"type": "Platform.BoxCollider"}]})");
    RaycastHit hit;
    EXPECT_FALSE(World().Raycast({0, 0, -5}, {0, 0, 1}, hit));
    Obj("Off").SetActive(true);
    // The activated collider has to be found by a query before the next step.
    EXPECT_TRUE(World().Raycast({0, 0, -5}, {0, 0, 1}, hit));
}

TEST_F(PhysicsTest, MovingACollidersCentreMovesItsShape) {
    Load(R"({"name": "Box", "components": [{"type": "Platform.BoxCollider"}]})");
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast({0, 0, -5}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // The node stays at the origin and only the shape shifts, so the front face goes from z = -0.5
    // to 1.5 and the ray from -5 now travels 6.5.
    Obj("Box").FindComponent<BoxCollider>()->SetCenter({0, 0, 2});
    ASSERT_TRUE(World().Raycast({0, 0, -5}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
}

namespace {
// Gives the JSON loader a component with a LayerMask field to fill.
class MaskHolder : public Behaviour {
public:
    static void Describe(TypeBuilder<MaskHolder>& t) { t.Field("mask", &MaskHolder::mask); }
    LayerMask mask;
};
}  // namespace
PLATFORM_REGISTER_COMPONENT(MaskHolder, "Test.MaskHolder")

TEST_F(PhysicsTest, LayerMasksLoadAsNumbersOrLayerNames) {
    World().LoadSettings(std::string(HUBRUSH_TEST_ASSETS) + "/physics/Physics.json");
    struct Case {
        const char* json;
        uint32_t bits;
    };
    // A number is taken as the bits themselves: 5 selects layers 0 and 2, and -1 sets all 32. A
    // list sets one bit per named layer, here 8 and 9, and an empty list selects none.
    for (const Case& c : {Case{"5", 5u}, Case{"-1", 0xFFFFFFFFu}, Case{R"(["Red", "Blue"])", (1u << 8) | (1u << 9)},
                          Case{"[]", 0u}}) {
        Load(std::string(R"({"name": "M", "components": [{"type": "Test.MaskHolder", "mask": )") + c.json + "}]}");
        EXPECT_EQ(Obj("M").FindComponent<MaskHolder>()->mask.bits, c.bits) << c.json;
    }
    // Red is a known layer and Green is not, so the error has to point at index 1 of the list.
    try {
        Load(R"({"name": "M", "components": [{"type": "Test.MaskHolder", "mask": ["Red", "Green"]}]})");
        FAIL() << "no error";
    } catch (const DataFileError& e) {
        // Searched for within the path, as the path also says which object and component hold the
        // mask.
        EXPECT_NE(e.JsonPath().find("mask/1"), std::string::npos) << e.JsonPath();
    }
}

TEST_F(PhysicsTest, ACollidersShapeFollowsItsNodesScaleWithoutEndingItsPairs) {
    Load(std::string(kMover) + R"(, {"name": "Zone", "position": [-3, 0, 0], "components": [
        {"type": "Platform.BoxCollider", "isTrigger": true}, {"type": "Test.Probe"}]})");
    Step();
    ASSERT_EQ(ProbeOf("Zone").heard, (std::vector<std::string>{"enter:Mover"}));
    // The box grows from a half width of 0.5 to 2 around x = -3, and the mover stays inside it
    // throughout.
    Obj("Zone").Node().SetLocalScale({4, 1, 1});
    Step(3);
    // Taking the collider out and putting it back to resize it would show here as an extra exit
    // and enter.
    EXPECT_EQ(ProbeOf("Zone").heard, (std::vector<std::string>{"enter:Mover"}));
    RaycastHit hit;
    // Down onto the widened part (x from -5 to -1), clear of the capsule.
    ASSERT_TRUE(World().Raycast({-4.5f, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Zone");
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
}

// ---- incremental sync --------------------------------------------------

TEST_F(PhysicsTest, AChangedColliderIsWhereItsNodeIsAtTheNextQuery) {
    const char* scene = R"({"name": "Box", "components": [{"type": "Platform.BoxCollider"}]},
        {"name": "Arm", "children": [{"name": "Hand", "components": [{"type": "Platform.SphereCollider"}]}],
         "position": [0, 0, 10]},
        {"name": "Holder", "position": [-5, 0, 10]})";
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* moved;
        glm::vec3 now;                    // where a ray straight down finds it
        // Empty for the rescaled box, which still covers its old place.
        std::optional<glm::vec3> before;  // where it no longer is
    };
    // The changes look their objects up when they are called, because the scene is loaded anew for
    // each case. Scaled to 6, the box reaches x = 3 and is hit at 2.5. Hand sits at its parent's
    // origin and keeps its local position when re-parented, so it ends up where Holder is.
    const Case cases[] = {
        {"node moved", [this] { Obj("Box").Node().SetPosition({5, 0, 0}); }, "Box", {5, 0, 0}, glm::vec3(0, 0, 0)},
        {"node rescaled", [this] { Obj("Box").Node().SetLocalScale({6, 1, 1}); }, "Box", {2.5f, 0, 0}, {}},
        {"parent moved", [this] { Obj("Arm").Node().SetPosition({3, 0, 10}); }, "Hand", {3, 0, 10},
         glm::vec3(0, 0, 10)},
        {"re-parented", [this] { Obj("Arm").Node().Child(0).SetParent(&Obj("Holder").Node(), false); }, "Hand",
         {-5, 0, 10}, glm::vec3(0, 0, 10)},
    };
    const glm::vec3 up(0, 5, 0), down(0, -1, 0);
    for (const Case& c : cases) {
        Load(scene);
        RaycastHit hit;
        // Finds the object in its old place first, so the change is made after a completed sync
        // and has to be noticed on its own.
        ASSERT_TRUE(World().Raycast((c.before ? *c.before : glm::vec3(0)) + up, down, hit)) << c.what;
        c.change();
        // No step comes between the change and this ray, so the query itself has to bring the
        // collider up to date.
        ASSERT_TRUE(World().Raycast(c.now + up, down, hit)) << c.what;
        EXPECT_EQ(hit.collider->Owner().Name(), c.moved) << c.what;
        if (c.before) {
            EXPECT_FALSE(World().Raycast(*c.before + up, down, hit)) << c.what;
        }
    }
}

TEST_F(PhysicsTest, OnlyCollidersWhoseNodesChangedWaitForTheNextSync) {
    std::string scene = R"({"name": "Arm", "children": [{"name": "Hand", "components": [
        {"type": "Platform.SphereCollider"}]}], "components": [{"type": "Platform.BoxCollider"}]})";
    for (int i = 0; i < 20; ++i)
        scene += R"(, {"name": "Crate)" + std::to_string(i) + R"(", "components": [{"type": "Platform.BoxCollider"}]})";
    Load(scene);
    // Clears what loading the scene has listed, so the counts below come only from the changes
    // made here.
    World().SyncTransforms();
    EXPECT_EQ(World().PendingSyncCount(), 0u);
    Obj("Crate3").Node().SetPosition({1, 0, 0});
    Obj("Crate3").Node().SetPosition({2, 0, 0});  // twice before a sync: listed once
    EXPECT_EQ(World().PendingSyncCount(), 1u);
    // The rotation reaches the child too, so two colliders join Crate3 in the list.
    Obj("Arm").Node().Rotate({0, 45, 0});  // the arm's box and the hand's sphere
    EXPECT_EQ(World().PendingSyncCount(), 3u);
    // Setting the layer an object already has must not list it.
    Obj("Crate4").SetLayer(0);  // unchanged
    EXPECT_EQ(World().PendingSyncCount(), 3u);
    Obj("Crate4").SetLayer(5);
    EXPECT_EQ(World().PendingSyncCount(), 4u);
    RaycastHit hit;
    // The result does not matter here. The ray is cast because a query syncs the listed colliders
    // first.
    World().Raycast({0, 5, 0}, {0, -1, 0}, hit);
    EXPECT_EQ(World().PendingSyncCount(), 0u);
    // Read once synced: the next change is heard again.
    Obj("Crate3").Node().SetPosition({3, 0, 0});
    EXPECT_EQ(World().PendingSyncCount(), 1u);
    // A collider that leaves the world while listed is dropped from the list.
    Obj("Crate3").FindComponent<Collider>()->SetEnabled(false);
    // The disabled crate is still listed when this runs, and the sync has to skip it rather than
    // put it back.
    World().SyncTransforms();
    EXPECT_EQ(World().PendingSyncCount(), 0u);
    // The scene has 2 + 20 = 22 colliders, and Crate3 is disabled.
    EXPECT_EQ(World().ColliderCount(), 21u);
}

TEST_F(PhysicsTest, ACharacterMoveLeavesOthersAloneAndIsSeenByTheNextMove) {
    Load(R"({"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "Platform.BoxCollider", "size": [20, 1, 20]}]},
            {"name": "A", "position": [0, 1, 0], "components": [{"type": "Platform.CharacterCapsule", "radius": 0.5, "height": 2}]},
            {"name": "B", "position": [4, 1, 0], "components": [{"type": "Platform.CharacterCapsule", "radius": 0.5, "height": 2}]})");
    auto* a = Obj("A").FindComponent<CharacterCapsule>();
    auto* b = Obj("B").FindComponent<CharacterCapsule>();
    const glm::vec3 bCentre = b->WorldCenter();
    // Returns false for a move that nothing blocks, and true for the blocked one below. The move
    // is made without a step.
    EXPECT_FALSE(a->Move({2, 0, 0}));
    EXPECT_NEAR(Obj("A").Node().Position().x, 2.0f, 1e-4f);
    EXPECT_EQ(Obj("B").Node().Position(), glm::vec3(4, 1, 0));
    // Compared without tolerance, as a body that was not asked to move must keep its exact
    // position.
    EXPECT_EQ(b->WorldCenter(), bCentre);
    // B walks toward A's new place and stops against it (radii 0.5 + 0.5).
    EXPECT_TRUE(b->Move({-2, 0, 0}));
    // B asks to go from 4 to 2, but A now stands at 2, so their surfaces meet when B is at 3. Had
    // the query still used A's old place at 0, B would have reached 2.
    EXPECT_NEAR(Obj("B").Node().Position().x, 3.0f, 0.03f);
    // B may stop slightly short, but must not sink into A by more than a thousandth.
    EXPECT_GE(Obj("B").Node().Position().x, 3.0f - 1e-3f);
}

// ---- pairs -------------------------------------------------------------

TEST_F(PhysicsTest, RemovingAColliderEndsExactlyItsOwnPairs) {
    // Shared spans x = 0.25 to 2.75 and reaches both spheres, while the spheres are 2 apart. Near
    // and Shared overlap as well, but neither has a body, so they form no pair.
    Load(R"({"name": "A", "components": [{"type": "Platform.SphereCollider"},
             {"type": "Platform.RigidBody", "isKinematic": true}, {"type": "Test.Probe"}]},
            {"name": "B", "position": [3, 0, 0], "components": [{"type": "Platform.SphereCollider"},
             {"type": "Platform.RigidBody", "isKinematic": true}, {"type": "Test.Probe"}]},
            {"name": "Near", "components": [{"type": "Platform.BoxCollider", "isTrigger": true}, {"type": "Test.Probe"}]},
            {"name": "Shared", "position": [1.5, 0, 0], "components": [
             {"type": "Platform.BoxCollider", "size": [2.5, 1, 1], "isTrigger": true}, {"type": "Test.Probe"}]})");
    Step();
    ASSERT_EQ(World().PairCount(), 3u);  // A-Near, A-Shared, B-Shared
    Obj("A").FindComponent<Collider>()->SetEnabled(false);
    EXPECT_EQ(World().PairCount(), 1u);
    EXPECT_EQ(ProbeOf("A").heard, (std::vector<std::string>{"enter:Near", "enter:Shared", "exit:Near", "exit:Shared"}));
    EXPECT_EQ(ProbeOf("Shared").heard, (std::vector<std::string>{"enter:A", "enter:B", "exit:A"}));
    EXPECT_EQ(ProbeOf("B").heard, (std::vector<std::string>{"enter:Shared"}));
    // Shared still touches B. Removing A must not disturb that pair, which would show as another
    // event in B's log.
    Step(3);  // the survivor's pair neither ends nor begins again
    EXPECT_EQ(ProbeOf("B").heard, (std::vector<std::string>{"enter:Shared"}));
    EXPECT_EQ(World().PairCount(), 1u);
    Obj("A").FindComponent<Collider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(World().PairCount(), 3u);
    // Two enters and two exits from before, and two new enters.
    EXPECT_EQ(ProbeOf("A").heard.size(), 6u);
}

namespace {
// On its first trigger enter: disables the collider of another object, or
// replaces the whole scene.
class Meddler : public Behaviour {
public:
    // Names the object whose collider is to be disabled; an empty string leaves the others alone.
    std::string disable;
    bool loadScene = false;
    int enters = 0;
    void OnTriggerBegin(Collider&) override {
        // Counts the call before acting on it, so an enter that arrives while the first is still
        // running does nothing more.
        if (enters++ > 0) return;
        if (loadScene) {
            // Frees this component together with its scene, so no member may be read after the
            // call.
            GetRuntime().LoadSceneFromJson("Empty", R"({"objects": []})");
            return;  // this behaviour is gone now
        }
        if (!disable.empty()) GetRuntime().FindObjectByName(disable)->FindComponent<Collider>()->SetEnabled(false);
    }
};
}  // namespace

TEST_F(PhysicsTest, APairEndedBeforeItsBeginWasDeliveredStaysSilent) {
    // Both movers enter the gate in one step; the first enter disables the
    // second mover, whose pair then never began for anyone. The gate is a
    // box Bullet holds, then a moving trigger sphere the engine senses.
    const char* gates[] = {
        R"({"name": "Gate", "components": [{"type": "Platform.BoxCollider", "size": [4, 1, 1], "isTrigger": true},
             {"type": "Test.Probe"}]})",
        R"({"name": "Gate", "components": [{"type": "Platform.SphereCollider", "radius": 2, "isTrigger": true},
             {"type": "Platform.RigidBody", "isKinematic": true}, {"type": "Test.Probe"}]})",
    };
    for (const char* gate : gates) {
        Load(std::string(gate) + R"(,
            {"name": "First", "position": [-1, 0, 0], "components": [{"type": "Platform.SphereCollider", "radius": 0.4},
             {"type": "Platform.RigidBody", "isKinematic": true}]},
            {"name": "Second", "position": [1, 0, 0], "components": [{"type": "Platform.SphereCollider", "radius": 0.4},
             {"type": "Platform.RigidBody", "isKinematic": true}, {"type": "Test.Probe"}]})");
        // Added before the first step, so it hears the very first enter.
        auto& meddler = Obj("First").AddComponent<Meddler>();
        meddler.disable = "Second";
        Step();
        EXPECT_EQ(ProbeOf("Gate").heard, (std::vector<std::string>{"enter:First"})) << gate;
        EXPECT_TRUE(ProbeOf("Second").heard.empty()) << gate;
        // Only the pair of Gate and First remains. The movers are 2 apart with radii of 0.4 and do
        // not touch each other.
        EXPECT_EQ(World().PairCount(), 1u) << gate;
    }
    EXPECT_EQ(World().SensorCount(), 1u) << "the second gate is sensed by the engine";
}

TEST_F(PhysicsTest, ASceneReplacedInsideACallbackDropsTheStepsRemainingEvents) {
    Load(R"({"name": "Gate", "components": [{"type": "Platform.BoxCollider", "size": [4, 1, 1], "isTrigger": true}]},
            {"name": "First", "position": [-1, 0, 0], "components": [{"type": "Platform.SphereCollider", "radius": 0.4},
             {"type": "Platform.RigidBody", "isKinematic": true}]},
            {"name": "Second", "position": [1, 0, 0], "components": [{"type": "Platform.SphereCollider", "radius": 0.4},
             {"type": "Platform.RigidBody", "isKinematic": true}, {"type": "Test.Probe"}]})");
    // The scene is replaced inside the first enter, while Second's enter is still waiting in the
    // same step.
    Obj("First").AddComponent<Meddler>().loadScene = true;
    Step();  // the second enter names freed colliders: skipped (AddressSanitizer checks)
    EXPECT_EQ(World().ColliderCount(), 0u);
    EXPECT_EQ(World().PairCount(), 0u);
    // Further steps must find nothing left of the old scene's pairs.
    Step(2);
}

// ---- child colliders and layers ----------------------------------------

TEST_F(PhysicsTest, AChildTriggerReportsToTheBodysObjectOnlyWhenTheParentCarriesTheBody) {
    World().LoadSettings(std::string(HUBRUSH_TEST_ASSETS) + "/physics/Physics.json");
    struct Case {
        const char* what;
        const char* fighterComponents;
        int finderLayer;
        std::vector<std::string> fighterHears, finderHears;
    };
    const std::vector<std::string> panel{"enter:Panel"};
    // In the first case the finder counts as moving through its parent's body and can pair with
    // the resting panel, heard on both objects. Without the body both sides are static. On layer 9
    // the pairing with the panel's layer 8 is blocked.
    const Case cases[] = {
        {"kinematic body on the parent", R"({"type": "Platform.RigidBody", "isKinematic": true}, )", 8, panel, panel},
        {"no body: the finder is static", "", 8, {}, {}},
        {"finder on a layer blocked from the panel's", R"({"type": "Platform.RigidBody", "isKinematic": true}, )", 9,
         {}, {}},
    };
    for (const Case& c : cases) {
        // The inserted text ends in a comma and a space, so the list stays valid JSON both with
        // the body and with the empty string.
        Load(std::string(R"({"name": "Fighter", "components": [)") + c.fighterComponents + R"({"type": "Test.Probe"}],
              "children": [{"name": "Finder", "layer": )" + std::to_string(c.finderLayer) + R"(, "components": [
                {"type": "Platform.SphereCollider", "radius": 2, "isTrigger": true}, {"type": "Test.Probe"}]}]},
             {"name": "Panel", "layer": 8, "position": [2, 0, 0], "components": [
                {"type": "Platform.BoxCollider", "isTrigger": true}, {"type": "Test.Probe"}]})");
        Step(2);
        EXPECT_EQ(ProbeOf("Fighter").heard, c.fighterHears) << c.what;
        EXPECT_EQ(Obj("Fighter").Node().Child(0).Owner().FindComponent<Probe>()->heard, c.finderHears) << c.what;
        // The panel hears one event per pair, even where two objects listen on the other side.
        EXPECT_EQ(ProbeOf("Panel").heard.size(), c.finderHears.size()) << c.what;
    }
}

// ---- moving trigger spheres ---------------------------------------------
// They are tested by the engine, not Bullet; they must pair, end and answer
// queries exactly as the colliders Bullet holds.

TEST_F(PhysicsTest, AMovingTriggerSpherePairsWithEveryKindOfColliderTheLayersAllow) {
    World().LoadSettings(std::string(HUBRUSH_TEST_ASSETS) + "/physics/Physics.json");
    // The sensor walks along x from -6 to 6; everything stands on its way.
    Load(R"({"name": "Sensor", "position": [-6, 0, 0], "layer": 8, "components": [
                {"type": "Platform.RigidBody", "isKinematic": true}, {"type": "Platform.CapsuleCollider", "radius": 0.3},
                {"type": "Test.Probe"}],
             "children": [{"name": "Finder", "layer": 8, "components": [
                {"type": "Platform.SphereCollider", "radius": 1, "isTrigger": true}, {"type": "Test.Probe"}]}]},
            {"name": "Wall", "position": [-3, 0, 1.4], "components": [{"type": "Platform.BoxCollider", "size": [1, 1, 1]}]},
            {"name": "Walker", "position": [0, 0, -1.3], "components": [{"type": "Platform.CapsuleCollider", "radius": 0.5},
                {"type": "Platform.RigidBody", "isKinematic": true}]},
            {"name": "Other", "position": [3, 0, 1.8], "components": [{"type": "Platform.SphereCollider", "radius": 1, "isTrigger": true},
                {"type": "Platform.RigidBody", "isKinematic": true}, {"type": "Test.Probe"}]},
            {"name": "Blue", "position": [4.5, 0, 0], "layer": 9, "components": [{"type": "Platform.BoxCollider"}]},
            {"name": "Far", "position": [0, 0, 3], "components": [{"type": "Platform.BoxCollider"}]})");
    // Finder and Other are both trigger spheres that move with a body, so both are counted.
    EXPECT_EQ(World().SensorCount(), 2u);
    // 120 moves of 0.1 take the sensor from -6 to 6. At a radius of 1, the finder reaches the
    // wall's face 0.9 to the side, the walker's surface at 0.8 and, with both radii 1, Other's
    // centre at 1.8. Far's face at 2.5 stays out of reach, and Blue is kept away by its layer.
    for (int i = 0; i < 120; ++i) {
        Obj("Sensor").Node().Translate({0.1f, 0, 0});
        Step();
    }
    // The order is fixed because the meetings do not overlap: the wall is left near x = -2.1, the
    // walker is met from about -0.75 to 0.75, and Other from about 2.1.
    const std::vector<std::string> expected{"enter:Wall",  "exit:Wall",  "enter:Walker",
                                            "exit:Walker", "enter:Other", "exit:Other"};
    Probe& finder = *Obj("Sensor").Node().Child(0).Owner().FindComponent<Probe>();
    EXPECT_EQ(finder.heard, expected);
    // The sensor's own capsule has a radius of 0.3 and passes all three without touching, so what
    // is heard here comes from the child alone.
    EXPECT_EQ(ProbeOf("Sensor").heard, expected);  // the body's object hears its child trigger
    EXPECT_EQ(ProbeOf("Other").heard, (std::vector<std::string>{"enter:Finder", "exit:Finder"}));
    EXPECT_EQ(World().PairCount(), 0u);
}

TEST_F(PhysicsTest, AMovingTriggerSphereTouchesAtZeroGapAndEndsAtOnceWhenDisabled) {
    struct Case {
        float gap;  // between the sphere's surface and the box's face
        bool touches;
    };
    // The radius of 1 and the box's half width of 0.5 put the surfaces together at a centre
    // distance of 1.5. That value has no rounding error, so the zero gap really is zero.
    for (const Case& c : {Case{-0.2f, true}, Case{0.0f, true}, Case{0.01f, false}}) {
        Load(R"({"name": "Sensor", "components": [{"type": "Platform.SphereCollider", "radius": 1, "isTrigger": true},
                    {"type": "Platform.RigidBody", "isKinematic": true}, {"type": "Test.Probe"}]},
                {"name": "Box", "position": [)" + std::to_string(1.5f + c.gap) + R"(, 0, 0], "components": [
                    {"type": "Platform.BoxCollider"}, {"type": "Test.Probe"}]})");
        Step(2);
        EXPECT_EQ(ProbeOf("Box").heard.size(), c.touches ? 1u : 0u) << c.gap;
        if (!c.touches) continue;
        // The exit and the empty counters are checked without another step, as disabling has to
        // finish them by itself.
        Obj("Sensor").FindComponent<Collider>()->SetEnabled(false);
        EXPECT_EQ(ProbeOf("Box").heard, (std::vector<std::string>{"enter:Sensor", "exit:Sensor"})) << c.gap;
        EXPECT_EQ(World().PairCount(), 0u);
        EXPECT_EQ(World().SensorCount(), 0u);
    }
}

TEST_F(PhysicsTest, AMovingTriggerSphereFindsItsNeighboursWhereverTheyStandAndHoweverLong) {
    struct Case {
        glm::vec3 at;
        std::vector<std::string> heard;
    };
    // Against Post, the radii 1 and 0.3 give a reach of 1.3, with distances on both sides of it.
    // Beam runs from x = -20 to 20 with its near face at z = 4.5. Runner lies along z and its tip
    // is at 11 - 1.5 = 9.5, which the sphere at z = 8.8 reaches. At the origin, everything is
    // farther than 1.
    const Case cases[] = {
        {{-6.7f, 0, -3.1f}, {"enter:Post"}},   // 1.25 from a small sphere of 0.3, across cell borders
        {{-7.95f, 0, -4.42f}, {}},            // 1.32: just out of reach
        {{-9.2f, 0.3f, -3.1f}, {"enter:Post"}},  // 1.285, partly above
        {{17, 0, 4}, {"enter:Beam"}},          // a box longer than any cell, near one end
        {{-19, 0, 3.6f}, {"enter:Beam"}},      // ...and the other
        {{10, 0, 8.8f}, {"enter:Runner"}},     // a lying capsule's rounded end
        {{0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        Load(R"({"name": "Sensor", "position": [)" + std::to_string(c.at.x) + "," + std::to_string(c.at.y) + "," +
             std::to_string(c.at.z) + R"(], "components": [{"type": "Platform.SphereCollider", "radius": 1, "isTrigger": true},
                    {"type": "Platform.RigidBody", "isKinematic": true}, {"type": "Test.Probe"}]},
                {"name": "Beam", "position": [0, 0, 5], "components": [{"type": "Platform.BoxCollider", "size": [40, 1, 1]}]},
                {"name": "Post", "position": [-7.95, 0, -3.1], "components": [{"type": "Platform.SphereCollider", "radius": 0.3}]},
                {"name": "Runner", "position": [10, 0, 11], "components": [
                    {"type": "Platform.CapsuleCollider", "radius": 0.5, "height": 3, "axis": 2},
                    {"type": "Platform.RigidBody", "isKinematic": true}]})");
        // One step has to be enough to find a partner, wherever the sphere is placed.
        Step();
        EXPECT_EQ(ProbeOf("Sensor").heard, c.heard) << c.at.x << ", " << c.at.z;
    }
}

TEST_F(PhysicsTest, AMovingTriggerSphereKeepsItsPairsStraightAsPartnersComeAndGo) {
    Load(R"({"name": "Sensor", "components": [{"type": "Platform.SphereCollider", "radius": 2, "isTrigger": true},
                {"type": "Platform.RigidBody", "isKinematic": true}, {"type": "Test.Probe"}]},
            {"name": "A", "position": [1, 0, 0], "components": [{"type": "Platform.BoxCollider"}, {"type": "Test.Probe"}]},
            {"name": "B", "position": [-1, 0, 0], "components": [{"type": "Platform.SphereCollider"},
                {"type": "Platform.RigidBody", "isKinematic": true}, {"type": "Test.Probe"}]})");
    Step();
    // The scene is not reloaded in this test, so the reference stays valid while partners come and
    // go.
    Probe& sensor = ProbeOf("Sensor");
    ASSERT_EQ(sensor.heard.size(), 2u);
    rt->Destroy(Obj("A"));
    Step(2);
    EXPECT_EQ(sensor.heard.back(), "exit:A");
    // A newcomer on the same spot takes the freed pair record.
    SceneObject& c = rt->CreateObject("C");
    // Placed before its collider is added, and without a body, so it enters the sphere as a
    // resting box.
    c.Node().SetPosition({1, 0, 0});
    c.AddComponent<BoxCollider>();
    c.AddComponent<Probe>();
    Step(2);
    EXPECT_EQ(sensor.heard.back(), "enter:C");
    // At x = -4 the surface of B is 3.5 from the sphere's centre, beyond its radius of 2.
    Obj("B").Node().SetPosition({-4, 0, 0});
    Step(2);
    EXPECT_EQ(sensor.heard.back(), "exit:B");
    EXPECT_EQ(ProbeOf("B").heard, (std::vector<std::string>{"enter:Sensor", "exit:Sensor"}));
    EXPECT_EQ(World().PairCount(), 1u);
    // Only C is still a partner, so this adds one exit to the sphere's log and empties the pair
    // count.
    Obj("Sensor").FindComponent<Collider>()->SetEnabled(false);
    EXPECT_EQ(c.FindComponent<Probe>()->heard, (std::vector<std::string>{"enter:Sensor", "exit:Sensor"}));
    EXPECT_EQ(World().PairCount(), 0u);
    Obj("Sensor").FindComponent<Collider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(sensor.heard.back(), "enter:C");
    EXPECT_EQ(sensor.heard.size(), 7u);  // A, B, exit A, C, exit B, exit C, C again
}

// A partner that leaves is not looked for in the sphere's list: its entry
// waits for the sphere's next look (or its own leaving), and what names
// the partner there is handed to no newcomer meanwhile.
TEST_F(PhysicsTest, APartnerThatLeavesASpheresListIsForgottenThereWithoutMixingUpNewcomers) {
    Load(R"({"name": "Sensor", "components": [{"type": "Platform.SphereCollider", "radius": 2, "isTrigger": true},
                {"type": "Platform.RigidBody", "isKinematic": true}, {"type": "Test.Probe"}]},
            {"name": "A", "position": [1, 0, 0], "components": [{"type": "Platform.BoxCollider"}]},
            {"name": "B", "position": [-1, 0, 0], "components": [{"type": "Platform.BoxCollider"}]})");
    Step();
    Probe& sensor = ProbeOf("Sensor");
    // Adds a resting box at the given x. It has no body, so it pairs with the sphere but not with
    // the other boxes.
    auto add = [&](const char* name, float x) {
        SceneObject& o = rt->CreateObject(name);
        o.Node().SetPosition({x, 0, 0});
        o.AddComponent<BoxCollider>();
    };
    // Returns the sphere's events from a remembered position on, so each part of the test checks
    // only its own.
    auto heardSince = [&](size_t from) {
        return std::vector<std::string>(sensor.heard.begin() + static_cast<long>(from), sensor.heard.end());
    };

    size_t from = sensor.heard.size();
    Obj("A").FindComponent<Collider>()->SetEnabled(false);  // leaves before the sphere looks again
    add("C", 1.2f);                                         // and a newcomer comes meanwhile
    Step();
    // A's exit comes from disabling it, before the step, and C's enter from the step. B goes on
    // and is not mentioned.
    EXPECT_EQ(heardSince(from), (std::vector<std::string>{"exit:A", "enter:C"}));
    EXPECT_EQ(World().PairCount(), 2u);

    from = sensor.heard.size();
    Obj("B").FindComponent<Collider>()->SetEnabled(false);
    // B's exit has been delivered by now, so although its entry is still in the list, the sphere's
    // leaving may end only the pair with C.
    Obj("Sensor").FindComponent<Collider>()->SetEnabled(false);  // goes with B's entry still listed
    Obj("Sensor").FindComponent<Collider>()->SetEnabled(true);
    add("D", -1.2f);
    Obj("A").FindComponent<Collider>()->SetEnabled(true);
    // Finds the sphere back with three partners in reach: C, D and A, which was enabled last and
    // so comes last. B stays disabled and is not heard again.
    Step(2);
    // Begins come in the order of ids, and a collider that comes back is a new one.
    EXPECT_EQ(heardSince(from), (std::vector<std::string>{"exit:B", "exit:C", "enter:C", "enter:D", "enter:A"}));
    EXPECT_EQ(World().PairCount(), 3u);
    for (const char* n : {"A", "C", "D"}) Obj(n).Node().SetPosition({9, 0, 0});
    // All three boxes have left the reach of 2, so one look ends the whole list.
    Step();
    EXPECT_EQ(World().PairCount(), 0u);
}

TEST_F(PhysicsTest, MovingTriggerSpheresSharingPartnersKeepTheirPairsApart) {
    Load(R"({"name": "Left", "components": [{"type": "Platform.SphereCollider", "radius": 2, "isTrigger": true},
                {"type": "Platform.RigidBody", "isKinematic": true}, {"type": "Test.Probe"}]},
            {"name": "Right", "position": [4.5, 0, 0], "components": [
                {"type": "Platform.SphereCollider", "radius": 2, "isTrigger": true},
                {"type": "Platform.RigidBody", "isKinematic": true}, {"type": "Test.Probe"}]},
            {"name": "Both", "position": [2.25, 0, 0], "components": [{"type": "Platform.SphereCollider", "radius": 0.5}]},
            {"name": "LeftOnly", "position": [-1.5, 0, 0], "components": [{"type": "Platform.SphereCollider", "radius": 0.5}]},
            {"name": "RightOnly", "position": [6, 0, 0], "components": [{"type": "Platform.SphereCollider", "radius": 0.5}]})");
    // The centres of Left and Right are 4.5 apart with radii of 2, so the spheres miss each other
    // by 0.5. Both, in the middle at 2.25 with radius 0.5, is within the reach of 2.5 of each.
    Step();
    Probe& left = ProbeOf("Left");
    Probe& right = ProbeOf("Right");
    EXPECT_EQ(left.heard, (std::vector<std::string>{"enter:Both", "enter:LeftOnly"}));
    EXPECT_EQ(right.heard, (std::vector<std::string>{"enter:Both", "enter:RightOnly"}));
    // Where Both goes, and what each sphere hears of it then. The last move
    // takes it from the right one's reach straight into the left one's.
    struct Move {
        float x;
        const char* left;
        const char* right;
    };
    // A null pointer means that the sphere hears nothing of that move. At 6.5, Both is 2 from
    // Right and stays inside while leaving Left; at -1 it is 5.5 from Right and back within Left's
    // reach.
    const Move moves[] = {
        {-0.5f, nullptr, "exit:Both"}, {-4.0f, "exit:Both", nullptr}, {2.25f, "enter:Both", "enter:Both"},
        {6.5f, "exit:Both", nullptr},  {-1.0f, "enter:Both", "exit:Both"},
    };
    std::vector<std::string> leftHeard = left.heard, rightHeard = right.heard;
    for (const Move& m : moves) {
        Obj("Both").Node().SetPosition({m.x, 0, 0});
        Step();
        if (m.left) leftHeard.push_back(m.left);
        if (m.right) rightHeard.push_back(m.right);
        EXPECT_EQ(left.heard, leftHeard) << m.x;
        EXPECT_EQ(right.heard, rightHeard) << m.x;
    }
    // Left keeps Both and LeftOnly, and Right keeps RightOnly.
    EXPECT_EQ(World().PairCount(), 3u);
}

TEST_F(PhysicsTest, QueriesFindMovingTriggerSpheresLikeAnyCollider) {
    Load(R"({"name": "Sensor", "position": [0, 0, 5], "layer": 3, "components": [
                {"type": "Platform.SphereCollider", "radius": 1, "isTrigger": true},
                {"type": "Platform.RigidBody", "isKinematic": true}]},
            {"name": "Box", "position": [0, 0, 8], "components": [{"type": "Platform.BoxCollider"}]})");
    ASSERT_EQ(World().SensorCount(), 1u);
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Sensor");
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    struct Case {
        glm::vec3 origin;
        float maxDistance;
        uint32_t mask;
        const char* expected;  // nullptr: no hit
    };
    // The sphere's front is at 5 - 1 = 4, and a reach of exactly 4 still hits. A ray at height 1.2
    // clears the sphere's radius of 1 and the box's half height of 0.5.
    const Case cases[] = {
        {{0, 0, 0}, 3.9f, PhysicsWorld::kAllLayers, nullptr},  // out of reach
        {{0, 0, 0}, 4.0f, PhysicsWorld::kAllLayers, "Sensor"},
        {{0, 0, 0}, 100.0f, ~(1u << 3), "Box"},                // its layer masked out
        {{0, 0, 5}, 100.0f, PhysicsWorld::kAllLayers, "Box"},  // from inside: not hit
        {{0, 1.2f, 0}, 100.0f, PhysicsWorld::kAllLayers, nullptr},  // passes over both
    };
    for (const Case& c : cases) {
        RaycastHit h;
        const bool found = World().Raycast(c.origin, {0, 0, 1}, h, c.maxDistance, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(found) << c.maxDistance << " from y " << c.origin.y;
        } else {
            ASSERT_TRUE(found) << c.maxDistance;
            EXPECT_EQ(h.collider->Owner().Name(), c.expected) << c.maxDistance;
        }
    }
    // Moved this frame: seen where it is now.
    Obj("Sensor").Node().SetPosition({0, 0, 2});
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 1.0f, 1e-4f);

    std::array<Ref<Collider>, 2> buffer;
    // The sphere, now at z = 2, has its surface at 3, which is 1 from the centre of the query. The
    // box's face at 7.5 is 3.5 away and just inside the radius of 3.6.
    EXPECT_EQ(World().OverlapSphere({0, 0, 4}, 3.6f, buffer), 2);
    EXPECT_EQ(buffer[0]->Owner().Name(), "Sensor");  // surface 1 away
    EXPECT_EQ(buffer[1]->Owner().Name(), "Box");     // 3.5
    EXPECT_EQ(World().OverlapSphere({0, 0, 4}, 3.6f, buffer, ~(1u << 3)), 1);
    EXPECT_EQ(buffer[0]->Owner().Name(), "Box");
    World().Settings().SetQueriesHitTriggers(false);
    EXPECT_EQ(World().OverlapSphere({0, 0, 4}, 0.5f, buffer), 0);
    // The sphere lies across this ray before the box. With triggers left out of queries, the ray
    // goes on and reports the solid collider behind it.
    ASSERT_TRUE(World().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Box");
}

// ---- pair index --------------------------------------------------------

TEST(PairIndex, FindsEveryKeyAfterInsertsAndErasesInAnyOrder) {
    PairIndex index;
    // The reference: it receives the same inserts and erases, and the final contents must agree.
    std::map<uint64_t, int32_t> model;
    // A fixed start makes the sequence of operations repeat from run to run.
    uint64_t state = 12345;
    auto next = [&] {
        // The lowest bits of such a generator repeat after short periods, so the shift keeps only
        // the upper 31.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return state >> 33;
    };
    // Keys from a small range collide often, which exercises the probe runs
    // and the backward shift on erase (also across the table's end).
    for (int round = 0; round < 20000; ++round) {
        // Puts one of 700 values in the upper half and one of 3 in the lower, so 2100 keys are
        // possible and come up again often in 20000 rounds. The two calls may run in either order,
        // which does no harm because index and model get the same key.
        const uint64_t key = (next() % 700) << 32 | (next() % 3);
        // About a third of the rounds erase, often a key that is not there, which has to leave the
        // index unchanged.
        if (next() % 3 == 0) {
            index.Erase(key);
            model.erase(key);
        } else {
            const auto value = static_cast<int32_t>(next() % 100000);
            index.Insert(key, value);
            // Overwrites the value of a key already present, so Insert has to replace it too and
            // not keep the old one or add a second entry.
            model[key] = value;
        }
    }
    EXPECT_EQ(index.Size(), model.size());
    // Goes through all 2100 possible keys, not just those stored, so a key that was erased or
    // never inserted must give kNone.
    for (uint64_t k = 0; k < 700; ++k)
        for (uint64_t j = 0; j < 3; ++j) {
            const uint64_t key = k << 32 | j;
            auto it = model.find(key);
            EXPECT_EQ(index.Find(key), it == model.end() ? PairIndex::kNone : it->second) << key;
        }
}
