/*
 * Spreads one colour set over a level's renderers: obstacles and grounds get one material each,
 * panels get a text colour, a frame and two faces, and the enemy base has one slot swapped. Empty
 * list entries are skipped, except that the first base renderer must exist. That check comes last,
 * so when it throws the rest is already painted.
 */
#include "Codebase/LevelFolder/LevelVisualizer.h"

#include "Codebase/Data/LevelVisualSettings.h"
#include "Codebase/LevelFolder/ClonePanelFolder/ChangingPanels.h"
#include "platform/core/Exceptions.h"

namespace Codebase::LevelFolder {

namespace {
// Counted from zero, so the first base renderer needs at least three materials.
constexpr size_t kEnemyBaseSlot = 2;

void Paint(const LevelVisualizer::Renderers& renderers, const platform::Ref<platform::Material>& material) {
    for (const auto& renderer : renderers)
        if (renderer) renderer->SetMaterial(material);
}
}  // namespace

void LevelVisualizer::Describe(platform::TypeBuilder<LevelVisualizer>& t) {
    t.Field("_obstacles", &LevelVisualizer::_obstacles)
        .Field("_grounds", &LevelVisualizer::_grounds)
        .Field("_changingPanels", &LevelVisualizer::_changingPanels)
        .Field("_enemyBase", &LevelVisualizer::_enemyBase);
}

void LevelVisualizer::Initialization(const Data::LevelVisualSettings& visualSettings) {
    using ClonePanelFolder::ChangingPanelsType;
    Paint(_obstacles, visualSettings.ObstaclesMaterial());
    Paint(_grounds, visualSettings.GroundMaterial());
    for (const auto& panel : _changingPanels) {
        if (!panel) continue;
        panel->SetColorText(visualSettings.TextCloneMaterial());
        // Decided by the operation alone: dividing by 1 counts as negative, multiplying by 0 does
        // not.
        const bool negative =
            panel->Type() == ChangingPanelsType::Division || panel->Type() == ChangingPanelsType::Subtraction;
        // Frames share the obstacle material. ChangeMaterial also refreshes the visible face, so
        // no further call is needed.
        panel->ChangeMaterial(visualSettings.ObstaclesMaterial(),
                              negative ? visualSettings.CloneNegativeEnableMaterial() : visualSettings.CloneEnableMaterial(),
                              visualSettings.CloneDisableMaterial());
    }
    // The base's third slot is its coloured part; every base renderer takes
    // the first one's slots with that part replaced.
    if (_enemyBase.empty() || !_enemyBase.front() || _enemyBase.front()->MaterialCount() <= kEnemyBaseSlot)
        throw platform::IndexOutOfRangeException("Index was outside the bounds of the array.");
    // A copy, so swapping the slot changes no renderer until SetMaterials runs below.
    std::vector<platform::Ref<platform::Material>> materials = _enemyBase.front()->Materials();
    materials[kEnemyBaseSlot] = visualSettings.EnemyBaseMaterial();
    // The first renderer is in this list too and gets its own slots back with the new part.
    for (const auto& renderer : _enemyBase)
        if (renderer) renderer->SetMaterials(materials);
}

}  // namespace Codebase::LevelFolder

PLATFORM_REGISTER_COMPONENT(Codebase::LevelFolder::LevelVisualizer, "Codebase.LevelFolder.LevelVisualizer")
