#pragma once
// A piece the editor's palette offers, and adding one as a single edit.

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/editor/SceneDocument.h"

namespace platform::editor {

class EditSession;

// One button of the palette: a copy of templatePath with set laid over it.
struct PaletteItem {
    std::string label;         // "Panel x2"
    std::string group;         // "Panels", shown as a heading
    std::string templatePath;  // "templates/Battle/Panel.json"
    nlohmann::ordered_json set = nlohmann::ordered_json::array();  // the entry's "set" (may be empty)
    // Lists of the document's root the new piece joins ("the level's enemy
    // hubs"): the piece gets an id and a reference to its component is
    // appended to field of the root's component ownerType.
    struct Link {
        std::string ownerType;
        std::string field;
        std::string component;  // the piece's component the reference names
    };
    std::vector<Link> links;
    std::string idBase;  // id given to the piece when it is linked ("panel")
};

// Adds a copy of item's template under parent at localPosition (y counted
// from the height the template rests at) with its set values and links, as
// one undoable edit; selects and returns the new entry.
EntryPath AddPaletteItem(EditSession& session, const PaletteItem& item, const EntryPath& parent,
                         const glm::vec3& localPosition);

}  // namespace platform::editor
