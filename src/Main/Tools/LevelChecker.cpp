/*
 * Checks level templates and gathers the problems as text instead of stopping at the first one.
 * CheckContainer reads the template list and runs CheckTemplate on each path; that one loads an
 * empty scene, copies the template in, steps one frame and passes the level to CheckLevel.
 * CheckLevel looks at hubs, panels and then the navigation mesh, returning early only when the
 * settings or the mesh are missing. Checking a template replaces the runtime's current scene,
 * while calling CheckLevel directly works on the scene already there.
 */
#include "Main/Tools/LevelChecker.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include <nlohmann/json.hpp>

#include "Codebase/CharacterHubFolder/CharacterHubLife.h"
#include "Codebase/CharacterHubFolder/EnemyHub.h"
#include "Codebase/CharacterHubFolder/PlayerHub.h"
#include "Codebase/CharacterHubFolder/SelectedTargetPositionService.h"
#include "Codebase/LevelFolder/ClonePanelFolder/ChangingPanels.h"
#include "Codebase/LevelFolder/LevelSettings.h"
#include "Codebase/Logic/AddForce/ClickController/ArtificialIntelligenceClickController.h"
#include "platform/core/Exceptions.h"
#include "platform/core/JsonFile.h"
#include "platform/core/AssetStore.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/TypeRegistry.h"
#include "platform/navigation/NavPath.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/render/MeshDrawer.h"

namespace Main::Tools {

using Codebase::LevelFolder::ClonePanelFolder::ChangingPanels;
using Codebase::LevelFolder::ClonePanelFolder::ChangingPanelsType;

std::string LevelProblem::Line() const {
    return file + ": " + (object.empty() ? std::string() : object + ": ") + message;
}

namespace {

// "Level 2/Enemy Hub": the object's names from the level root down.
std::string PathOf(const platform::SceneObject& object, const platform::SceneObject& root) {
    std::string path = object.Name();
    // Walks up from the object and stops once the root's name is in front. For the root itself the
    // loop does not start and the path is just its name.
    for (const platform::SceneNode* n = object.Node().Parent(); n && &object != &root; n = n->Parent()) {
        path = n->Owner().Name() + "/" + path;
        if (&n->Owner() == &root) break;
    }
    return path;
}

// A registered field's value as the loaders would write it (references as
// null, lists keep their length), or null when the type has no such field.
nlohmann::json FieldValue(const platform::Object& object, const std::string& field) {
    // Reads the field by its registered name, so the checks need no getter for it. An unknown type
    // or field gives null, and callers test the kind of value before using it.
    const platform::TypeInfo* type = platform::TypeRegistry::Instance().FindFor(object);
    const platform::FieldInfo* info = type ? type->FindField(field) : nullptr;
    nlohmann::json out;
    if (info) info->write(info->Self(object), out);
    return out;
}

std::string Seconds(const nlohmann::json& v) {
    char text[32];
    // %g drops trailing zeros, so 2.0 prints as 2 and 1.5 as 1.5. The caller must have checked
    // that v is a number, as get throws otherwise.
    std::snprintf(text, sizeof text, "%g", v.get<double>());
    return text;
}

std::string Format(const glm::vec3& p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return text;
}

}  // namespace

std::vector<LevelProblem> LevelChecker::CheckContainer(const std::string& containerFile) {
    std::vector<LevelProblem> problems;
    nlohmann::json container;
    try {
        container = platform::ReadJsonFile(runtime_.Assets().Root() + "/" + containerFile, containerFile);
    } catch (const std::exception& e) {
        problems.push_back({containerFile, "", e.what()});
        return problems;
    }
    const nlohmann::json* levels = nullptr;
    // The tests run from the outside in: [] on a missing key of a non-const json object would add
    // a null member, and [0] needs a non-empty array. levels points into container, which stays
    // alive through the loop.
    if (container.contains("m_LevelsGroup") && container["m_LevelsGroup"].is_array() &&
        !container["m_LevelsGroup"].empty() && container["m_LevelsGroup"][0].contains("_levels"))
        levels = &container["m_LevelsGroup"][0]["_levels"];
    if (!levels || !levels->is_array() || levels->empty()) {
        problems.push_back({containerFile, "", "/m_LevelsGroup/0/_levels: no level templates listed"});
        return problems;
    }
    for (size_t i = 0; i < levels->size(); ++i) {
        const nlohmann::json& entry = (*levels)[i];
        if (!entry.is_object() || !entry.contains("template") || !entry["template"].is_string()) {
            // A bad entry is reported by its index and skipped, so the templates after it are
            // still checked.
            problems.push_back({containerFile, "", "/m_LevelsGroup/0/_levels/" + std::to_string(i) +
                                                       ": expected {\"template\": \"levels/...\"}"});
            continue;
        }
        for (LevelProblem& p : CheckTemplate(entry["template"].get<std::string>())) problems.push_back(std::move(p));
    }
    return problems;
}

std::vector<LevelProblem> LevelChecker::CheckTemplate(const std::string& templatePath) {
    std::vector<LevelProblem> problems;
    try {
        // Each template is checked in a newly loaded empty scene, so that objects of the one
        // before do not mix with it.
        runtime_.LoadSceneFromJson("LevelCheck", R"({"objects": []})", "<level check>");
        platform::SceneObject& level = runtime_.CopyTemplate(templatePath, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        // One frame: first-frame moments run (hub health announced, panels painted).
        runtime_.Step(1.0f / 60.0f);
        return CheckLevel(templatePath, level);
    } catch (const std::exception& e) {
        // A throw from loading, stepping or checking becomes one problem for this template.
        // Findings CheckLevel had gathered before it threw are lost with its own list.
        problems.push_back({templatePath, "", e.what()});
    }
    return problems;
}

std::vector<LevelProblem> LevelChecker::CheckLevel(const std::string& file, platform::SceneObject& level) {
    std::vector<LevelProblem> problems;
    auto add = [&](const platform::SceneObject& object, std::string message) {
        problems.push_back({file, PathOf(object, level), std::move(message)});
    };

    auto* settings = level.FindComponentInSubtree<Codebase::LevelFolder::LevelSettings>(true);
    if (!settings) {
        add(level, "no LevelSettings: the level names no hubs or targets");
        return problems;
    }

    // Hubs: health and, for enemy bases, the material slots they are painted through.
    for (auto* life : level.FindComponentsInSubtree<Codebase::CharacterHubFolder::CharacterHubLife>(true)) {
        if (life->HealthCount() < kMinHubHealth)
            add(life->Owner(), "health " + std::to_string(life->HealthCount()) + " is below " +
                                   std::to_string(kMinHubHealth) + ": every health layer but one starts hidden");
    }
    std::vector<Codebase::CharacterHubFolder::EnemyHub*> enemies;
    for (const auto& hub : settings->EnemyHubs()) {
        if (!hub) {
            add(settings->Owner(), "_enemyHubs lists an enemy hub that does not exist");
            continue;
        }
        // Only hubs that exist get in here; the test for a winnable level and the path checks
        // below rely on that.
        enemies.push_back(hub.Get());
        const auto* drawer = hub->Owner().FindComponentInSubtree<platform::MeshDrawer>(true);
        const nlohmann::json slots = drawer ? FieldValue(*drawer, "materials") : nlohmann::json();
        const size_t count = slots.is_array() ? slots.size() : 0;
        if (count < static_cast<size_t>(kEnemyBaseSlots))
            add(hub->Owner(), "the enemy base is drawn with " + std::to_string(count) + " material slot(s); it needs " +
                                  std::to_string(kEnemyBaseSlots) + " (the third takes the level's base colour)");
        if (auto* ai = hub->ClickController()) {
            const nlohmann::json lo = FieldValue(*ai, "_minDelayBetweenSpawns");
            const nlohmann::json hi = FieldValue(*ai, "_maxDelayBetweenSpawns");
            // Equal bounds pass; a minimum of 2 with a maximum of 1.5 is reported. A field that is
            // not a number skips the comparison.
            if (lo.is_number() && hi.is_number() && lo.get<double>() > hi.get<double>())
                add(ai->Owner(), "enemy spawn delay: min " + Seconds(lo) + " s is above max " + Seconds(hi) + " s");
            const nlohmann::json slo = FieldValue(*ai, "_minSpawnDelay");
            const nlohmann::json shi = FieldValue(*ai, "_maxSpawnDelay");
            if (slo.is_number() && shi.is_number() && slo.get<double>() > shi.get<double>())
                add(ai->Owner(), "enemy hold time: min " + Seconds(slo) + " s is above max " + Seconds(shi) + " s");
        }
    }
    if (enemies.empty()) add(settings->Owner(), "the level has no enemy hub: it can never be won");
    if (!settings->PlayerHub()) add(settings->Owner(), "the level has no player hub");

    // Panels: the four operations only, and no division by zero.
    for (ChangingPanels* panel : level.FindComponentsInSubtree<ChangingPanels>(true)) {
        // The type is compared as a number because an enum variable can hold a value outside its
        // named ones.
        const auto type = static_cast<int32_t>(panel->Type());
        if (type < 0 || type > static_cast<int32_t>(ChangingPanelsType::Subtraction))
            add(panel->Owner(), "panel type " + std::to_string(type) + " is none of the four operations");
        else if (panel->Type() == ChangingPanelsType::Division && panel->Value() == 0)
            add(panel->Owner(), "the panel divides by zero: every fighter through it drops to power 0");
    }

    // The way across: spawn and target points on the mesh, and a path from
    // the player's spawn to every enemy hub.
    auto& nav = runtime_.GetSubsystem<platform::NavigationWorld>();
    // The bake must come before the sampling and path queries, which work on its mesh. On failure
    // the problems found so far are still returned.
    if (!nav.Bake() || !nav.HasMesh()) {
        add(level, "the navigation mesh does not bake (see the log for why)");
        return problems;
    }
    auto onMesh = [&](const platform::SceneObject& owner, const char* what, const glm::vec3& p) {
        glm::vec3 hit;
        // Only x and z count for the 0.5 limit, so a small height difference does not fail a
        // point. A hit 0.3 away on both axes is 0.42 off and passes; 0.4 on both is 0.57 and
        // fails.
        if (!nav.SamplePosition(p, 2.0f, hit) || glm::length(glm::vec2(hit.x - p.x, hit.z - p.z)) > kOnMeshDistance) {
            add(owner, std::string(what) + " " + Format(p) + " is off the navigation mesh");
            return false;
        }
        return true;
    };
    glm::vec3 spawn(0.0f);
    bool spawnOk = false;
    if (auto* target = settings->PlayerTarget()) {
        spawn = target->GetSpawnPosition();
        // Only this result is kept: paths start here, and from a spawn off the mesh each hub could
        // be reported again for the same cause.
        spawnOk = onMesh(target->Owner(), "the player's spawn point", spawn);
        onMesh(target->Owner(), "the player's target point", target->GetTargetPosition());
    } else {
        add(settings->Owner(), "the level has no player target service (spawn and target points)");
    }
    if (auto* target = settings->EnemyTarget()) {
        onMesh(target->Owner(), "the enemy's spawn point", target->GetSpawnPosition());
        onMesh(target->Owner(), "the enemy's target point", target->GetTargetPosition());
    }
    if (spawnOk) {
        for (auto* hub : enemies) {
            const glm::vec3 goal = hub->Owner().Node().Position();
            platform::NavPath path;
            nav.CalculatePath(spawn, goal, path);
            // The path is judged by where it ends, so one that stops short is caught. For a hub at
            // z 30, a last corner 1 aside at z 28 is 2.24 away and passes; one straight ahead at z
            // 27 is 3 away and fails. The empty test comes first because back() needs a corner.
            const bool reaches = !path.corners.empty() &&
                                 glm::length(glm::vec2(path.corners.back().x - goal.x, path.corners.back().z - goal.z)) <=
                                     kReachDistance;
            if (!reaches)
                add(hub->Owner(), "no path on the navigation mesh from the player's spawn point " + Format(spawn) +
                                      " to this enemy hub " + Format(goal));
        }
    }
    return problems;
}

}  // namespace Main::Tools
