#pragma once
// What a game hands the editor: the document to open, the pieces offered for
// adding, the check run before a save, the data assets shown beside the
// document, and how to play the current state.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/editor/IDocumentCheck.h"
#include "platform/editor/PaletteItem.h"

namespace platform::editor {

class EditorView;

struct EditorSetup {
    std::string document;  // asset-relative path ("levels/Level1.json")
    std::vector<PaletteItem> palette;
    std::shared_ptr<IDocumentCheck> check;
    // Data assets edited beside the document, by name ("LevelPowerSettings");
    // assets the document references are offered too.
    std::vector<std::string> assets;
    // Plays the editor's current state (unsaved edits included); empty: no playtest.
    std::function<void(EditorView&)> playtest;
};

}  // namespace platform::editor
