#pragma once
// Checks level templates without playing them: every problem a designer
// should hear of before a player does, with the file and the object it
// belongs to.

#include <string>
#include <vector>

namespace platform {
class Runtime;
class SceneObject;
}  // namespace platform

namespace Main::Tools {

struct LevelProblem {
    std::string file;    // the level template, relative to the assets
    std::string object;  // path of the object in the level ("Level 2/Enemy Hub"), empty for the file
    std::string message;

    // "levels/Level2.json: Level 2/Enemy Hub: health 3 is below 5 ...".
    std::string Line() const;
};

class LevelChecker {
public:
    // The hub health below which every health layer but one starts hidden.
    static constexpr int kMinHubHealth = 5;
    // An enemy base is painted through its third material slot.
    static constexpr int kEnemyBaseSlots = 3;
    // How far a point may lie from the mesh and a path may end from a hub, metres.
    static constexpr float kOnMeshDistance = 0.5f;
    static constexpr float kReachDistance = 2.5f;

    explicit LevelChecker(platform::Runtime& runtime) : runtime_(runtime) {}

    // Every template of the first group of the level container asset file
    // (relative to the assets, e.g. "data/LevelsContainer.json").
    std::vector<LevelProblem> CheckContainer(const std::string& containerFile);
    // One level template by its path ("levels/Level2.json"): loaded into an
    // empty scene, its navigation mesh baked, then looked over.
    std::vector<LevelProblem> CheckTemplate(const std::string& templatePath);
    // A level already placed in the running scene.
    std::vector<LevelProblem> CheckLevel(const std::string& file, platform::SceneObject& levelRoot);

private:
    platform::Runtime& runtime_;
};

}  // namespace Main::Tools
