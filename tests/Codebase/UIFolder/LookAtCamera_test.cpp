/*
 * Checks that labels stay parallel to the screen: two labels under differently turned parents are
 * compared with the camera after each camera turn and one frame.
 */
#include "Codebase/UIFolder/LookAtCamera.h"

#include "Engine/RuntimeFixture.h"

namespace {

class LookAtCameraTest : public gametest::RuntimeTest {};

TEST_F(LookAtCameraTest, EveryLabelLiesParallelToTheScreenWhateverItsParentsTurnAndAsTheCameraTurns) {
    env->LoadObjects(R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 10, -10], "rotation": [45, 20, 0],
                         "components": [{"type": "Platform.Camera"}]},
                        {"name": "Character", "rotation": [0, 135, 0], "children": [
                         {"name": "Label", "position": [0, 3, 0],
                          "components": [{"type": "Codebase.UIFolder.LookAtCamera"}]}]},
                        {"name": "Other", "rotation": [10, -60, 5], "children": [
                         {"name": "Label", "position": [0, 3, 0],
                          "components": [{"type": "Codebase.UIFolder.LookAtCamera"}]}]})");
    platform::SceneNode& camera = env->Root("Main Camera").Node();
    // The last turn repeats the first, so a label also has to come back and not just follow the
    // first change.
    for (const glm::vec3 turn : {glm::vec3(45, 20, 0), glm::vec3(30, -70, 10), glm::vec3(45, 20, 0)}) {
        SCOPED_TRACE(turn.y);
        camera.SetEulerAngles(turn);
        // Turning one parent in each pass means a label cannot keep a fixed local rotation; it has
        // to be worked out again from the camera.
        env->Root("Other").Node().Rotate(glm::vec3(0, 15, 0));
        Step();
        for (const char* parent : {"Character", "Other"}) {
            const platform::SceneNode& label = *env->Root(parent).Node().Find("Label");
            // For unit vectors a dot product of 1 means the same direction, so the label's forward
            // points against the camera's.
            EXPECT_NEAR(glm::dot(label.Forward(), -camera.Forward()), 1.0f, 1e-4f) << parent;
            EXPECT_NEAR(glm::dot(label.Up(), camera.Up()), 1.0f, 1e-4f) << parent;
        }
    }
}

}  // namespace
