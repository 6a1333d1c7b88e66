/*
 * Checks the manager that keeps one virtual camera on at a time. Views pair a tag with a virtual
 * camera, and switching turns the current view's object off and the one found by tag on. Follow
 * and look-at targets go to the current view or to a named one. The last test loads a scene whose
 * controller fills the manager and empties it again at unload, which needs the manager to be
 * registered in the container beforehand.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Engine/Camera/CameraView.h"
#include "Engine/Camera/ControllerVirtualCameras.h"
#include "Engine/Camera/VirtualCamerasManager.h"
#include "Engine/DI/DIContainer.h"
#include "Engine/RuntimeFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"

using Engine::Camera::CameraView;
using Engine::Camera::IVirtualCamerasManager;
using Engine::Camera::VirtualCamerasManager;
using Engine::DI::DIContainer;

namespace {

class VirtualCamerasTest : public gametest::RuntimeTest {
protected:
    void TearDown() override {
        // The manager is a member of the fixture and the camera belongs to the scene, so entries
        // for them must not stay behind in the container for the next test.
        DIContainer::ResetSingleton<IVirtualCamerasManager>();
        DIContainer::ResetSingleton<platform::Camera>();
        RuntimeTest::TearDown();
    }
    // A view over a new, active virtual camera.
    IVirtualCamerasManager::View View(const std::string& tag) {
        auto& cam = MakeComponent<platform::VirtualCamera>("vcam " + tag);
        return std::make_shared<CameraView>(tag, platform::Ref<platform::VirtualCamera>(&cam));
    }
    static bool IsOn(const IVirtualCamerasManager::View& v) { return v->virtualCamera()->Owner().IsActiveSelf(); }

    VirtualCamerasManager manager;
};

TEST_F(VirtualCamerasTest, ANewViewStartsOffAndAMissingCameraIsANullReference) {
    auto a = View("A");
    // isEnable tells whether the view still has a camera, not whether it is on: here it is true
    // while the object is off.
    EXPECT_TRUE(a->isEnable());
    EXPECT_FALSE(IsOn(a));
    EXPECT_THROW(CameraView("B", nullptr), platform::NullReferenceException);
}

TEST_F(VirtualCamerasTest, ExactlyOneViewIsOnAfterEachSwitch) {
    auto a = View("A"), b = View("B"), c = View("C");
    manager.AddCameraView(a);
    manager.AddCameraView({b, c});
    struct Case {
        std::string to;
        bool answer;
        bool aOn, bOn, cOn;
    };
    // The cases run in order on one manager, each starting from the state the one before left. The
    // unknown tag at the end therefore has to turn A off.
    const Case cases[] = {
        {"B", true, false, true, false},
        {"C", true, false, false, true},
        {"C", true, false, false, true},  // the current view again: off and on, still on
        {"A", true, true, false, false},
        {"Nobody", false, false, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.to);
        EXPECT_EQ(manager.SwitchTo(k.to), k.answer);
        EXPECT_EQ(IsOn(a), k.aOn);
        EXPECT_EQ(IsOn(b), k.bOn);
        EXPECT_EQ(IsOn(c), k.cOn);
    }
}

TEST_F(VirtualCamerasTest, AFailedSwitchLeavesNoCurrentViewAndTargetsCannotBeSet) {
    auto a = View("A");
    manager.AddCameraView(a);
    ASSERT_TRUE(manager.SwitchTo("A"));
    EXPECT_EQ(manager.GetVirtualCamera(), a->virtualCamera());
    // The current view is turned off even though no new one is found, so a failed switch leaves no
    // camera on and nothing to return to.
    EXPECT_FALSE(manager.SwitchTo("Missing"));
    EXPECT_FALSE(IsOn(a));
    EXPECT_EQ(manager.GetCurrentCameraView(), nullptr);
    EXPECT_EQ(manager.GetVirtualCamera(), nullptr);
    auto& target = runtime->CreateObject("target");
    // Without a tag the target goes to the current view. There is none, so the call answers false
    // and does not throw.
    EXPECT_FALSE(manager.SetFollow(&target.Node()));
    EXPECT_FALSE(manager.SetLookAt(&target.Node()));
    EXPECT_FALSE(manager.SwitchTo(IVirtualCamerasManager::View{}));
}

TEST_F(VirtualCamerasTest, TwoViewsWithOneTagAnswerWithTheFirstAdded) {
    auto first = View("Same"), second = View("Same");
    manager.AddCameraView(first);
    manager.AddCameraView(second);
    EXPECT_EQ(manager.FindCameraView("Same"), first);
    auto& target = runtime->CreateObject("target");
    // Tags need not be unique, but a lookup stops at the first match, so the second view cannot be
    // reached by its tag.
    EXPECT_TRUE(manager.SetFollow(&target.Node(), "Same"));
    EXPECT_EQ(first->virtualCamera()->Follow(), &target);
    EXPECT_EQ(second->virtualCamera()->Follow(), nullptr);
}

TEST_F(VirtualCamerasTest, FollowAndLookAtGoToTheCurrentOrTheNamedView) {
    auto a = View("A"), b = View("B");
    manager.AddCameraView({a, b});
    manager.SwitchTo("A");
    auto& hero = runtime->CreateObject("hero");
    auto& door = runtime->CreateObject("door");
    EXPECT_TRUE(manager.SetFollow(&hero.Node()));
    // B is off at this point: a named view can be given its targets before it is switched on.
    EXPECT_TRUE(manager.SetLookAt(&door.Node(), "B"));
    EXPECT_FALSE(manager.SetLookAt(&door.Node(), "C"));
    EXPECT_EQ(a->virtualCamera()->Follow(), &hero);
    // Setting a target on a named view leaves the current view's own targets alone.
    EXPECT_EQ(a->virtualCamera()->LookAt(), nullptr);
    EXPECT_EQ(b->virtualCamera()->LookAt(), &door);
}

TEST_F(VirtualCamerasTest, AViewWhoseCameraWasDestroyedIsNeverSwitchedOn) {
    auto a = View("A"), b = View("B");
    manager.AddCameraView({a, b});
    manager.SwitchTo("A");
    // The view stays in the manager's list and stays current; just its camera is gone. Later calls
    // have to check the camera and not merely the view.
    DestroyNow(a->virtualCamera()->Owner());
    EXPECT_FALSE(a->isEnable());
    EXPECT_EQ(manager.GetVirtualCamera(), nullptr);
    EXPECT_FALSE(manager.SetFollow(&runtime->CreateObject("t").Node()));
    // Switching away would normally turn the old object off, which is skipped here because it no
    // longer exists.
    EXPECT_TRUE(manager.SwitchTo("B")) << "the destroyed current view is not touched";
    EXPECT_FALSE(manager.SwitchTo("A"));
}

TEST_F(VirtualCamerasTest, AddAndSwitchThenDeinitializeForgetsEveryView) {
    auto a = View("A"), lose = View("Lose");
    manager.AddCameraView(a);
    manager.SwitchTo("A");
    manager.AddCameraViewAndSwitch(lose);
    EXPECT_TRUE(IsOn(lose));
    EXPECT_FALSE(IsOn(a));
    manager.Deinitialize();
    // The manager drops its views but does not touch their objects, so the last camera keeps
    // showing.
    EXPECT_TRUE(IsOn(lose)) << "deinitializing switches nothing off";
    EXPECT_EQ(manager.FindCameraView("A"), nullptr);
    EXPECT_EQ(manager.FindCameraView("Lose"), nullptr);
    EXPECT_EQ(manager.GetCurrentCameraView(), nullptr);
    EXPECT_EQ(manager.Count(), 0u);
}

// The scene's controller fills the manager when the scene loads, switches
// to "Default" and empties it again when the scene goes.
TEST_F(VirtualCamerasTest, TheSceneControllerFillsTheListAtLoadAndEmptiesItAtUnload) {
    // Registers the manager in the container before the scene loads, so the scene's controller can
    // find it there.
    manager.Inject();
    // "Default" is listed second, so choosing it shows a lookup by tag and not a habit of taking
    // the first view. Both virtual cameras start inactive, so the one found active later was
    // turned on by the switch.
    env->LoadObjects(R"(
        {"id": "cam", "name": "Main Camera", "components": [{"type": "Platform.Camera"}]},
        {"id": "vDefault", "name": "vDefault", "active": false, "components": [{"type": "Platform.VirtualCamera"}]},
        {"id": "vOther", "name": "vOther", "active": false, "components": [{"type": "Platform.VirtualCamera"}]},
        {"name": "Cameras", "components": [{"type": "Engine.Camera.ControllerVirtualCameras",
            "m_InitCamera": {"ref": "cam", "component": "Platform.Camera"},
            "m_Views": [
              {"m_Tag": "Other", "m_VirtualCamera": {"ref": "vOther", "component": "Platform.VirtualCamera"}},
              {"m_Tag": "Default", "m_VirtualCamera": {"ref": "vDefault", "component": "Platform.VirtualCamera"}}]}]}
    )");
    EXPECT_EQ(manager.Count(), 2u);
    ASSERT_NE(manager.GetCurrentCameraView(), nullptr);
    EXPECT_EQ(manager.GetCurrentCameraView()->tag(), "Default");
    EXPECT_TRUE(env->Root("vDefault").IsActiveSelf());
    EXPECT_FALSE(env->Root("vOther").IsActiveSelf());
    // Injecting the controller registers the camera named in m_InitCamera as the shared one.
    env->Root("Cameras").FindComponent<Engine::Camera::ControllerVirtualCameras>()->Inject();
    EXPECT_EQ(DIContainer::GetAsSingle<platform::Camera>(), env->Root("Main Camera").FindComponent<platform::Camera>());

    // Loading another scene removes the controller, and the views have to leave with it because
    // their cameras go too.
    env->LoadObjects(R"({"name": "empty"})");
    EXPECT_EQ(manager.Count(), 0u);
    EXPECT_EQ(manager.FindCameraView("Default"), nullptr);
}

}  // namespace
