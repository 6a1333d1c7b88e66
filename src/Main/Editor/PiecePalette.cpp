/*
 * Builds the list of pieces the editor offers, each with a label, a group, a template file and the
 * links that tie a new piece to the level's components. Two helpers fill in what panels and
 * obstacles have in common, while the hub and the ground are written out by hand. The full list is
 * then filtered by the files on disk, keeping its order.
 */
#include "Main/Editor/PiecePalette.h"

#include <filesystem>

#include "Codebase/LevelFolder/ClonePanelFolder/ChangingPanelsType.h"

namespace fs = std::filesystem;

namespace Main::Editor {

namespace {

// Component types and their fields are named as text here, so the compiler does not notice when
// one of them is renamed.
constexpr const char* kVisualizer = "Codebase.LevelFolder.LevelVisualizer";
constexpr const char* kSettings = "Codebase.LevelFolder.LevelSettings";
constexpr const char* kPanels = "Codebase.LevelFolder.ClonePanelFolder.ChangingPanels";
constexpr const char* kDrawer = "Platform.MeshDrawer";

// The label is display text only; the effect comes from type and value. "-10" is Subtraction with
// 10, not a negative value.
platform::editor::PaletteItem Panel(const char* label, Codebase::LevelFolder::ClonePanelFolder::ChangingPanelsType type,
                                    int value) {
    platform::editor::PaletteItem p;
    p.label = label;
    p.group = "Panels";
    p.templatePath = "templates/Battle/Panel.json";
    // One object that names the component and the two fields to set on it; the enum is stored as
    // its number.
    p.set = nlohmann::ordered_json::array(
        {{{"type", kPanels}, {"_type", static_cast<int32_t>(type)}, {"_value", value}}});
    p.links = {{kVisualizer, "_changingPanels", kPanels}};
    p.idBase = "panel";
    return p;
}

platform::editor::PaletteItem Obstacle(const char* label, const char* file) {
    platform::editor::PaletteItem p;
    p.label = label;
    p.group = "Obstacles";
    p.templatePath = std::string("templates/Battle/") + file;
    p.links = {{kVisualizer, "_obstacles", kDrawer}};
    p.idBase = "obstacle";
    return p;
}

}  // namespace

std::vector<platform::editor::PaletteItem> PiecePalette::Items(const std::string& assetRoot) {
    using Type = Codebase::LevelFolder::ClonePanelFolder::ChangingPanelsType;
    std::vector<platform::editor::PaletteItem> all = {
        Panel("x2", Type::Multiplication, 2),  Panel("x3", Type::Multiplication, 3),
        Panel("/2", Type::Division, 2),        Panel("+10", Type::Addition, 10),
        Panel("-10", Type::Subtraction, 10),
        Obstacle("Standing", "Obstacle.json"), Obstacle("Sliding", "SlidingObstacle.json"),
        Obstacle("Spinning", "SpinningObstacle.json"), Obstacle("With health", "ObstacleWithHealth.json"),
    };
    platform::editor::PaletteItem hub;
    hub.label = "Enemy hub";
    hub.group = "Hubs";
    hub.templatePath = "templates/Battle/EnemyHub.json";
    // A hub needs two links: the settings list its EnemyHub component, the visualizer its drawer.
    hub.links = {{kSettings, "_enemyHubs", "Codebase.CharacterHubFolder.EnemyHub"}, {kVisualizer, "_enemyBase", kDrawer}};
    hub.idBase = "enemyHub";
    all.push_back(hub);
    platform::editor::PaletteItem ground;
    ground.label = "Ground";
    ground.group = "Ground";
    ground.templatePath = "templates/Battle/Ground.json";
    ground.links = {{kVisualizer, "_grounds", kDrawer}};
    ground.idBase = "ground";
    all.push_back(ground);

    std::vector<platform::editor::PaletteItem> out;
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as missing and its piece is
    // dropped.
    for (auto& p : all)
        if (fs::is_regular_file(fs::path(assetRoot) / p.templatePath, ec)) out.push_back(std::move(p));
    return out;
}

}  // namespace Main::Editor
