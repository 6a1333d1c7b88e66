#pragma once
// The check a level passes before the editor saves it: the level loads, it
// has its settings and hubs, its navigation mesh bakes from its ground, and
// the player's spawn point reaches every enemy hub on that mesh.

#include "platform/editor/IDocumentCheck.h"

namespace platform {
class Runtime;
}

namespace Main::Editor {

class LevelChecker : public platform::editor::IDocumentCheck {
public:
    // Builds and bakes in runtime (its navigation mesh is replaced).
    explicit LevelChecker(platform::Runtime& runtime) : runtime_(runtime) {}
    std::vector<platform::editor::CheckProblem> Check(const platform::editor::SceneDocument& level) override;

    // How far from a point the mesh may be for it to count as on the mesh
    // (world units): spawn points and hubs stand beside the walkable area.
    static constexpr float kOnMeshDistance = 4.0f;

private:
    platform::Runtime& runtime_;
};

}  // namespace Main::Editor
