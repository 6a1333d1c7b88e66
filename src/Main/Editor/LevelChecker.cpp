#include "Main/Editor/LevelChecker.h"

#include <memory>

#include "Codebase/CharacterHubFolder/EnemyHub.h"
#include "Codebase/CharacterHubFolder/PlayerHub.h"
#include "Codebase/CharacterHubFolder/SelectedTargetPositionService.h"
#include "Codebase/LevelFolder/LevelSettings.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/editor/DocumentBuild.h"
#include "platform/navigation/NavWalkable.h"
#include "platform/navigation/NavigationWorld.h"

namespace Main::Editor {

using platform::editor::CheckProblem;
using platform::editor::EntryPath;

namespace {

bool ActiveInTree(const platform::SceneObject& o) {
    for (const platform::SceneNode* n = &o.Node(); n; n = n->Parent())
        if (!n->Owner().IsActiveSelf()) return false;
    return true;
}

template <class T>
T* FindInTree(const platform::BuiltTree& tree) {
    for (const auto& o : tree.objects)
        if (T* c = o->FindComponent<T>()) return c;
    return nullptr;
}

}  // namespace

std::vector<CheckProblem> LevelChecker::Check(const platform::editor::SceneDocument& level) {
    std::vector<CheckProblem> problems;
    std::unique_ptr<platform::editor::DocumentBuild> build;
    try {
        build = std::make_unique<platform::editor::DocumentBuild>(runtime_, level);
    } catch (const platform::DataFileError& e) {
        problems.push_back({e.File() == level.Name() ? level.EntryOfJsonPath(e.JsonPath()) : std::nullopt,
                            std::string("does not load: ") + e.what()});
        return problems;
    } catch (const platform::Exception& e) {
        problems.push_back({std::nullopt, std::string("does not load: ") + e.what()});
        return problems;
    }
    auto entryOf = [&](const platform::Component* c) -> std::optional<EntryPath> {
        return c ? build->EntryOf(c->Owner()) : std::nullopt;
    };

    auto* settings = FindInTree<Codebase::LevelFolder::LevelSettings>(build->Tree());
    if (!settings) {
        problems.push_back({EntryPath{0}, "has no Codebase.LevelFolder.LevelSettings"});
        return problems;
    }
    if (!settings->PlayerHub()) problems.push_back({entryOf(settings), "the level settings name no player hub"});
    if (settings->EnemyHubs().empty()) problems.push_back({entryOf(settings), "the level settings name no enemy hub"});
    for (size_t i = 0; i < settings->EnemyHubs().size(); ++i)
        if (!settings->EnemyHubs()[i])
            problems.push_back({entryOf(settings), "enemy hub " + std::to_string(i) + " of the level settings is missing"});
    const auto* playerTarget = settings->PlayerTarget();
    if (!playerTarget) problems.push_back({entryOf(settings), "the level settings name no player target"});

    // The mesh the characters walk on, from the level's own geometry.
    std::vector<platform::NavBox> boxes;
    for (const auto& o : build->Tree().objects) {
        if (!ActiveInTree(*o)) continue;
        for (const auto& c : o->Components())
            if (const auto* g = dynamic_cast<const platform::NavGeometry*>(c.get()); g && g->Enabled())
                boxes.push_back({g->BoxToWorld(), g->IsWalkable()});
    }
    platform::NavigationWorld& nav = runtime_.GetSubsystem<platform::NavigationWorld>();
    if (!nav.Bake(boxes, level.Name())) {
        problems.push_back({EntryPath{0}, "its navigation mesh does not bake (no walkable ground?)"});
        return problems;
    }
    if (!playerTarget) return problems;
    const glm::vec3 spawn = playerTarget->GetSpawnPosition();
    glm::vec3 start;
    if (!nav.SamplePosition(spawn, kOnMeshDistance, start)) {
        problems.push_back({entryOf(playerTarget), "the player's spawn point is not on the navigation mesh"});
        return problems;
    }
    for (const auto& hubRef : settings->EnemyHubs()) {
        const auto* hub = hubRef.Get();
        if (!hub) continue;
        glm::vec3 end;
        platform::NavPath path;
        if (!nav.SamplePosition(hub->Owner().Node().Position(), kOnMeshDistance, end) ||
            !nav.CalculatePath(start, end, path) || path.status != platform::NavPathStatus::Complete)
            problems.push_back({entryOf(hub), "the player's spawn point does not reach this enemy hub on the navigation mesh"});
    }
    return problems;
}

}  // namespace Main::Editor
