#pragma once
// Immediate-mode controls for one registered field, chosen by its shape: a
// check box, a number, a list of names, a vector or colour, a reference
// picked from a list, a list of any of these, or the JSON text of anything
// else. Values go in and out as the JSON the files hold, so an edit becomes
// exactly the text the loader reads. Call inside an ImGui window.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/FieldShape.h"
#include "platform/editor/SceneDocument.h"

namespace platform::editor {

// What a reference field can point at, for its list.
struct ReferenceChoices {
    std::vector<std::string> objectIds;  // ids of the document's entries
    std::function<std::vector<std::string>(const FieldShape&)> assetNames;
    std::vector<std::string> templates;  // template paths
    std::function<std::string(const FieldShape&)> componentType;  // registered name of a component target
};

class FieldEditor {
public:
    // Draws the control; true once an edit is finished (a drag released, a
    // text confirmed, a choice made), with value holding the new JSON.
    // While a drag goes on, the control shows the dragged value itself.
    bool Edit(const std::string& label, const FieldShape& shape, Json& value, const ReferenceChoices& choices);
    // Forgets values of controls being dragged (the document changed under them).
    void Reset() { pending_.clear(); }

private:
    bool EditInner(const std::string& label, const FieldShape& shape, Json& value, const ReferenceChoices& choices,
                   bool& active);
    std::unordered_map<unsigned, Json> pending_;
    std::unordered_map<unsigned, std::string> text_;
};

// True for vector fields that hold a colour ("color", "clearColor", "_textColour").
bool LooksLikeColour(const std::string& fieldName);

}  // namespace platform::editor
