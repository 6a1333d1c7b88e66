#include "Codebase/UIFolder/LookAtCamera.h"

#include "Engine/RuntimeFixture.h"

namespace {

class LookAtCameraTest : public gametest::RuntimeTest {};

TEST_F(LookAtCameraTest, TheLabelLiesParallelToTheScreenWhateverItsParentsTurn) {
    env->LoadObjects(R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 10, -10], "rotation": [45, 20, 0],
                         "components": [{"type": "Platform.Camera"}]},
                        {"name": "Character", "rotation": [0, 135, 0], "children": [
                         {"name": "Label", "position": [0, 3, 0],
                          "components": [{"type": "Codebase.UIFolder.LookAtCamera"}]}]})");
    Step();
    const platform::SceneNode& camera = env->Root("Main Camera").Node();
    const platform::SceneNode& label = *env->Root("Character").Node().Find("Label");
    EXPECT_NEAR(glm::dot(label.Forward(), -camera.Forward()), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(label.Up(), camera.Up()), 1.0f, 1e-4f);
}

}  // namespace
