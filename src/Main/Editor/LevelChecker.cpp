/*
 * Tries a level out by really building it and turns whatever goes wrong into a list of problems.
 * The stages run in order, load, object count, navigation bake, then the shared level check, and a
 * failure in an early stage returns at once because the later ones need its result. An empty list
 * means that no stage found anything.
 */
#include "Main/Editor/LevelChecker.h"

#include <memory>

#include "Main/Tools/LevelChecker.h"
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

// Walks from the object up to its root; one inactive ancestor is enough to leave an active child
// out of the bake.
bool ActiveInTree(const platform::SceneObject& o) {
    for (const platform::SceneNode* n = &o.Node(); n; n = n->Parent())
        if (!n->Owner().IsActiveSelf()) return false;
    return true;
}

}  // namespace

std::vector<CheckProblem> LevelChecker::Check(const platform::editor::SceneDocument& level) {
    std::vector<CheckProblem> problems;
    // Declared outside the try block because the tree and the entry lookup are used until the end
    // of the method.
    std::unique_ptr<platform::editor::DocumentBuild> build;
    try {
        build = std::make_unique<platform::editor::DocumentBuild>(runtime_, level);
    } catch (const platform::DataFileError& e) {
        // A JSON path can only be mapped to an entry when the error lies in this level's own file;
        // an error in another file is reported without one.
        problems.push_back({e.File() == level.Name() ? level.EntryOfJsonPath(e.JsonPath()) : std::nullopt,
                            std::string("does not load: ") + e.what()});
        return problems;
    } catch (const platform::Exception& e) {
        problems.push_back({std::nullopt, std::string("does not load: ") + e.what()});
        return problems;
    }

    if (build->Tree().objects.empty()) {
        problems.push_back({EntryPath{0}, "the level holds no object"});
        return problems;
    }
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
    // The same look-over as the command line's level check, mapped back to the entries.
    Main::Tools::LevelChecker checker(runtime_);
    // front() relies on the return above for an empty tree.
    for (const Main::Tools::LevelProblem& p : checker.CheckBuilt(level.Name(), *build->Tree().objects.front(), nav)) {
        std::optional<EntryPath> entry = p.source ? build->EntryOf(*p.source) : std::nullopt;
        // A problem with no source, or whose source maps to no entry, falls back to EntryPath{0}.
        problems.push_back({entry ? entry : std::optional<EntryPath>(EntryPath{0}), p.message});
    }
    return problems;
}

}  // namespace Main::Editor
