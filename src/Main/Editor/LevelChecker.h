#pragma once
// The check a level passes before the editor saves it: the level loads, its
// navigation mesh bakes from its ground, and then the same look-over as
// `hubrush --check-levels` (hubs, spawn and target points, paths, panels,
// enemy delays), each problem shown at its entry.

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

private:
    platform::Runtime& runtime_;
};

}  // namespace Main::Editor
