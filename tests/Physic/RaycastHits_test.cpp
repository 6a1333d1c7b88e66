/*
 * Tests the ray lookups that start from a screen point, for UI elements through a UiRayCaster and
 * for colliders through a camera. Load builds one scene that holds both kinds of target, and the
 * tests aim at points that do or do not cover them. Beyond plain hits they check the hit order,
 * the layer masks and the reach of the physics cast.
 */
#include <gtest/gtest.h>

#include "Engine/RuntimeFixture.h"
#include "Physic/RaycastHits.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ui/UiImage.h"
#include "platform/render/ui/UiText.h"

using Physic::RaycastHits;
using namespace platform;

// Keeps the camera and the ray caster of the scene loaded last. Both are looked up again in Load,
// because a test may load more than once.
class RaycastHitsTest : public gametest::RuntimeTest {
protected:
    // A camera at the origin looking down +Z, boxes straight ahead at the
    // given distances (layer 3 for the one at 'layered'), and a UI panel with
    // a label in the bottom-left corner.
    void Load(float nearBox, float farBox = 1000.0f) {
        // The finished text has to fit in here with its closing zero, since snprintf cuts off the
        // rest and the JSON would no longer parse. Keep this in mind when adding objects.
        char scene[2048];
        std::snprintf(scene, sizeof scene, R"({"objects":[
            {"name":"Cam","tag":"MainCamera","components":[{"type":"Platform.Camera","farClip":2000}]},
            {"name":"Near","position":[0,0,%g],"components":[{"type":"Platform.BoxCollider","size":[4,4,1]}]},
            {"name":"Far","position":[0,0,%g],"scale":[100,100,1],"components":[{"type":"Platform.BoxCollider"}]},
            {"id":"canvas","name":"Canvas","components":[{"type":"Platform.UiCanvas"},{"type":"Platform.UiRayCaster"},{"type":"Platform.UiRect"}],
             "children":[{"name":"Panel","components":[{"type":"Platform.UiRect","anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],"size":[100,100]},{"type":"Platform.UiImage"}],
                          "children":[{"name":"Label","components":[{"type":"Platform.UiRect"},{"type":"Platform.UiText","text":"hi"}]}]}]}]})",
                      nearBox, farBox);
        runtime->LoadSceneFromJson("Rays", scene);
        camera = runtime->FindObjectByName("Cam")->FindComponent<Camera>();
        caster = Ref<UiRayCaster>(runtime->FindObjectByName("Canvas")->FindComponent<UiRayCaster>());
    }
    // The screen point whose ray runs straight ahead into the boxes.
    const glm::vec3 kCentre{270, 480, 0};
    Camera* camera = nullptr;
    Ref<UiRayCaster> caster;
};

TEST_F(RaycastHitsTest, GetRaycastResultsIsANewEmptyListAwayFromTheUi) {
    Load(50);
    // The panel reaches from the corner to 100 in both directions, so this point lies outside it
    // and (50, 50) inside.
    EXPECT_TRUE(RaycastHits::GetRaycastResults(caster, {400, 800, 0}).empty());
    const auto hits = RaycastHits::GetRaycastResults(caster, {50, 50, 0});
    ASSERT_EQ(hits.size(), 2u);
    // The label is the panel's child and lies over it, so it comes first.
    EXPECT_EQ(hits[0].object->Name(), "Label");
    EXPECT_EQ(hits[1].object->Name(), "Panel");
    // The call without a point uses the pointer's position, and the queued move takes effect in
    // the next step.
    runtime->GetPointer().Queue({PointerAction::Move, {50, 50}});
    Step();
    EXPECT_EQ(RaycastHits::GetRaycastResults(caster).size(), 2u);
}

TEST_F(RaycastHitsTest, ObjectRaycasterCanvasFindsTheFirstComponentInHitOrder) {
    Load(50);
    // The first hit is the label, which has no image, so the search has to go on to the panel
    // behind it.
    EXPECT_EQ(RaycastHits::ObjectRaycasterCanvas<UiImage>(caster, {50, 50, 0}),
              runtime->FindObjectByName("Panel")->FindComponent<UiImage>());
    EXPECT_EQ(RaycastHits::ObjectRaycasterCanvas<UiText>(caster, {50, 50, 0})->Text(), "hi");
    EXPECT_EQ(RaycastHits::ObjectRaycasterCanvas<UiImage>(caster, {400, 800, 0}), nullptr);
}

TEST_F(RaycastHitsTest, ThePhysicsCastFindsTheColliderUnderThePoint) {
    Load(50);
    // Both boxes lie on this ray. The near one must win, and the mask -1 has all bits set and so
    // leaves out no layer.
    EXPECT_EQ(RaycastHits::GetColliderHitedRaycast(camera, kCentre, -1), runtime->FindObjectByName("Near"));
    EXPECT_NE(RaycastHits::GetColliderHitedRaycast<BoxCollider>(camera, kCentre), nullptr);
    EXPECT_EQ(RaycastHits::GetColliderHitedRaycast(camera, {5, 900, 0}, -1), nullptr);  // beside the box
    // A mask without the box's layer.
    EXPECT_EQ(RaycastHits::GetColliderHitedRaycast(camera, kCentre, 1 << 5), nullptr);
}

TEST_F(RaycastHitsTest, NothingFartherThanThreeHundredUnitsIsFound) {
    // The far box stands just inside the limit here and just beyond it in the second load. The
    // camera sees up to 2000, so its far plane is not what hides the box.
    Load(-10, 299);  // the near box is behind the camera
    EXPECT_EQ(RaycastHits::GetColliderHitedRaycast(camera, kCentre, -1), runtime->FindObjectByName("Far"));
    Load(-10, 301);
    EXPECT_EQ(RaycastHits::GetColliderHitedRaycast(camera, kCentre, -1), nullptr);
}

TEST_F(RaycastHitsTest, TheCastWithoutAMaskUsesThePhysicsDefaultQueryLayers) {
    Load(50);
    auto& physics = runtime->GetSubsystem<PhysicsWorld>();
    struct Case {
        uint32_t defaultLayers;
        bool found;
    };
    // ~1u has every bit but the lowest, which leaves out layer 0 and hides the boxes. 1u has just
    // that bit and finds them.
    const Case cases[] = {{PhysicsWorld::kAllLayers, true}, {~1u, false}, {1u, true}};  // the boxes are on layer 0
    for (const Case& c : cases) {
        // Set on the physics world itself, so it must reach a cast that names no mask.
        physics.Settings().SetDefaultQueryLayers(c.defaultLayers);
        EXPECT_EQ(RaycastHits::GetColliderHitedRaycast<BoxCollider>(camera, kCentre) != nullptr, c.found)
            << std::hex << c.defaultLayers;
        // An explicit mask is not narrowed by the defaults.
        EXPECT_NE(RaycastHits::GetColliderHitedRaycast(camera, kCentre, -1), nullptr);
    }
}
