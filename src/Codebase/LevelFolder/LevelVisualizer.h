#pragma once
// Paints a level with its visual settings.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/MeshDrawer.h"

namespace Codebase::Data {
class LevelVisualSettings;
}
namespace Codebase::LevelFolder::ClonePanelFolder {
class ChangingPanels;
}

namespace Codebase::LevelFolder {

class LevelVisualizer : public platform::Behaviour {
public:
    using Renderers = std::vector<platform::Ref<platform::MeshDrawer>>;
    using Panels = std::vector<platform::Ref<ClonePanelFolder::ChangingPanels>>;

    static void Describe(platform::TypeBuilder<LevelVisualizer>& t);

    // The enemy base's first renderer needs at least three material slots;
    // otherwise an index error, and the base is left as it was.
    void Initialization(const Data::LevelVisualSettings& visualSettings);

    void SetObstacles(Renderers obstacles) { _obstacles = std::move(obstacles); }
    void SetGrounds(Renderers grounds) { _grounds = std::move(grounds); }
    void SetChangingPanels(Panels changingPanels) { _changingPanels = std::move(changingPanels); }

private:
    Renderers _obstacles;
    Renderers _grounds;
    Panels _changingPanels;
    Renderers _enemyBase;
};

}  // namespace Codebase::LevelFolder
