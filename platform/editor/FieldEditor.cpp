/*
 * Draws one ImGui control per call for a JSON value and reports when an edit is complete. Edit
 * wraps EditInner: it first puts back the value stored in pending_ by the previous frame, lets
 * EditInner draw and change it, then stores it again while the control is held or drops it once
 * done. The caller can therefore pass the document's unchanged value every frame of a drag and
 * commit just once. EditInner chooses the control by shape.kind and calls itself for list
 * elements. Half-typed JSON text is kept apart in text_, since it may not parse yet.
 */
#include "platform/editor/FieldEditor.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/editor/ReadableJson.h"

namespace platform::editor {

namespace {

// A value of another type, such as null for an unset field, shows as the fallback instead of
// making get throw.
float AsFloat(const Json& j, float fallback = 0.0f) { return j.is_number() ? j.get<float>() : fallback; }

// A text box over a std::string, one buffer per control.
bool TextBox(const char* id, std::string& text, bool multiline) {
    char buf[1024];
    // One byte stays reserved for the terminator, because ImGui edits a zero-terminated buffer in
    // place.
    const size_t n = std::min(text.size(), sizeof buf - 1);
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
    const bool changed = multiline ? ImGui::InputTextMultiline(id, buf, sizeof buf, ImVec2(-1, 60))
                                   : ImGui::InputText(id, buf, sizeof buf);
    // text is written back just on a change, so drawing the box alone leaves the caller's string
    // as it was.
    if (changed) text = buf;
    return changed;
}

// The options are listed only while the list is open (they may come from files).
bool Pick(const char* id, const std::string& current, const std::function<std::vector<std::string>()>& list,
          std::string& chosen) {
    // The return value tells "(none)" from no choice at all: both can leave chosen empty, but
    // picking "(none)" returns true.
    bool picked = false;
    if (ImGui::BeginCombo(id, current.empty() ? "(none)" : current.c_str())) {
        const std::vector<std::string> options = list();
        if (ImGui::Selectable("(none)", current.empty())) {
            chosen.clear();
            picked = true;
        }
        for (const std::string& o : options) {
            if (ImGui::Selectable(o.c_str(), o == current)) {
                chosen = o;
                picked = true;
            }
        }
        ImGui::EndCombo();
    }
    return picked;
}

}  // namespace

// Lowercasing first lets one search cover "clearColor" and "_textColour". The cast to unsigned
// char in the lambda matters because tolower is undefined for negative char values.
bool LooksLikeColour(const std::string& fieldName) {
    std::string lower = fieldName;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("color") != std::string::npos || lower.find("colour") != std::string::npos;
}

bool FieldEditor::Edit(const std::string& label, const FieldShape& shape, Json& value, const ReferenceChoices& choices) {
    ImGui::PushID(label.c_str());
    // The id is hashed from the window's id stack plus the label pushed above, so equal labels
    // under different parents get separate pending_ entries. Two fields with the same label at the
    // same level would share one.
    const unsigned id = ImGui::GetID("value");
    // On the frame a drag is released the control may report no change, so the final value has to
    // come from here; without this the edit would finish with the document's old value.
    if (auto it = pending_.find(id); it != pending_.end()) value = it->second;
    bool active = false;
    const bool done = EditInner(label, shape, value, choices, active);
    // A finished or idle control must leave no entry behind, or the stale value would hide later
    // changes to the document such as an undo.
    if (done)
        pending_.erase(id);
    else if (active)
        pending_[id] = value;
    else
        pending_.erase(id);
    ImGui::PopID();
    return done;
}

// Returns true when the edit is complete and sets active while the control is still held; Edit
// needs both to decide what happens to the pending value. Kinds that finish in a single click
// leave active false.
bool FieldEditor::EditInner(const std::string& label, const FieldShape& shape, Json& value,
                            const ReferenceChoices& choices, bool& active) {
    const char* name = label.c_str();
    // Must be called straight after the control is drawn, because the ImGui item queries refer to
    // the last item submitted. Dragging 1 to 3 gives active and false on each frame, then true on
    // release. A change that doesn't leave the control active counts as finished at once.
    auto finished = [&](bool changed) {
        active = ImGui::IsItemActive();
        return ImGui::IsItemDeactivatedAfterEdit() || (changed && !active);
    };
    switch (shape.kind) {
        case FieldKind::Bool: {
            bool b = value.is_boolean() && value.get<bool>();
            if (ImGui::Checkbox(name, &b)) {
                value = b;
                return true;
            }
            return false;
        }
        case FieldKind::Integer: {
            int v = value.is_number() ? value.get<int>() : 0;
            const bool changed = ImGui::DragInt(name, &v, 0.2f);
            if (changed) value = v;
            return finished(changed);
        }
        case FieldKind::Number: {
            float v = AsFloat(value);
            const bool changed = ImGui::DragFloat(name, &v, 0.05f, 0.0f, 0.0f, "%.3g");
            // FloatValue keeps the stored number short: 0.1f becomes 0.1, not 0.10000000149.
            if (changed) value = FloatValue(v);
            return finished(changed);
        }
        case FieldKind::Text: {
            std::string t = value.is_string() ? value.get<std::string>() : "";
            const bool changed = TextBox(name, t, false);
            if (changed) value = t;
            return finished(changed);
        }
        case FieldKind::Enumeration: {
            // With no names registered there is nothing to list, so the raw number is edited.
            if (shape.names.empty()) {
                int v = value.is_number() ? value.get<int>() : 0;
                const bool changed = ImGui::InputInt(name, &v);
                if (changed) value = v;
                return finished(changed);
            }
            // Files write some enumerations by name and others by value: keep the form.
            std::string current;
            // A value that matches no name leaves current empty and the list shows "?"; the value
            // itself stays until a name is picked.
            for (const auto& [v, n] : shape.names)
                if ((value.is_string() && value.get<std::string>() == n) ||
                    (value.is_number_integer() && value.get<int64_t>() == v))
                    current = n;
            bool picked = false;
            if (ImGui::BeginCombo(name, current.empty() ? "?" : current.c_str())) {
                for (const auto& [v, n] : shape.names) {
                    if (ImGui::Selectable(n.c_str(), n == current)) {
                        // The form is taken from the old value: with a name n of value 2, a string
                        // field receives n and any other field, null included, receives 2.
                        value = value.is_string() ? Json(n) : Json(v);
                        picked = true;
                    }
                }
                ImGui::EndCombo();
            }
            return picked;
        }
        case FieldKind::Vector:
        case FieldKind::Rotation: {
            // A rotation keeps the number of elements it already has, three or four, so editing
            // doesn't convert between forms. A value that is not an array starts with three.
            const int n = shape.kind == FieldKind::Rotation ? static_cast<int>(value.is_array() ? value.size() : 3)
                                                            : shape.components;
            float v[4] = {0, 0, 0, 1};
            for (int i = 0; i < n && i < 4; ++i) v[i] = value.is_array() && i < static_cast<int>(value.size()) ? AsFloat(value[static_cast<size_t>(i)]) : 0.0f;
            bool changed = false;
            // The test uses the label, so vectors inside a list, labelled "0", "1" and so on, get
            // plain drag boxes even when the list's own name mentions a colour.
            if (shape.kind == FieldKind::Vector && (n == 3 || n == 4) && LooksLikeColour(label))
                changed = n == 3 ? ImGui::ColorEdit3(name, v) : ImGui::ColorEdit4(name, v);
            else if (n == 2)
                changed = ImGui::DragFloat2(name, v, 0.05f, 0, 0, "%.3g");
            else if (n == 3)
                changed = ImGui::DragFloat3(name, v, shape.kind == FieldKind::Rotation ? 1.0f : 0.05f, 0, 0, "%.3g");
            else
                changed = ImGui::DragFloat4(name, v, 0.05f, 0, 0, "%.3g");
            if (changed) {
                // The array is rebuilt whole, so elements that were missing or not numbers are
                // written as the values shown.
                value = Json::array();
                for (int i = 0; i < n && i < 4; ++i) value.push_back(FloatValue(v[i]));
            }
            return finished(changed);
        }
        case FieldKind::Reference: {
            std::string current, chosen;
            // key is the member that holds the target: "asset" for assets, "template" for a
            // reference already pointing at a template, otherwise "ref". It serves both for
            // reading the current choice and for writing an object or asset choice below.
            const char* key = "ref";
            if (shape.reference == ReferenceKind::Asset)
                key = "asset";
            else if (value.is_object() && value.contains("template"))
                key = "template";
            // Templates are offered just for object references and carry a "template:" prefix,
            // which tells them from object ids in the flat list of strings.
            auto list = [&]() {
                std::vector<std::string> options;
                if (shape.reference == ReferenceKind::Asset) {
                    if (choices.assetNames) options = choices.assetNames(shape);
                    return options;
                }
                options = choices.objectIds;
                if (shape.reference == ReferenceKind::Object)
                    for (const std::string& t : choices.templates) options.push_back("template:" + t);
                return options;
            };
            // The prefix is added here too, so the current template equals its entry in the list
            // and is highlighted.
            if (value.is_object() && value.contains(key) && value[key].is_string())
                current = (std::string(key) == "template" ? "template:" : "") + value[key].get<std::string>();
            if (!Pick(name, current, list, chosen)) return false;
            if (chosen.empty()) {
                value = nullptr;
            } else if (chosen.rfind("template:", 0) == 0) {
                // 9 is the length of "template:", so "template:a/b.json" is stored as {"template":
                // "a/b.json"}.
                value = Json::object({{"template", chosen.substr(9)}});
            } else {
                // A fresh object replaces the old one, so a "component" left from the previous
                // target doesn't survive. If a template was referenced before, key is still
                // "template" at this point.
                value = Json::object({{key, chosen}});
                if (shape.reference == ReferenceKind::Component && choices.componentType) {
                    const std::string type = choices.componentType(shape);
                    if (!type.empty()) value["component"] = type;
                }
            }
            return true;
        }
        case FieldKind::List: {
            // A null or otherwise unusable value is treated as an empty list, so the loop and the
            // "+" button can rely on an array.
            if (!value.is_array()) value = Json::array();
            bool done = false;
            if (ImGui::TreeNode(name, "%s [%zu]", name, value.size())) {
                const FieldShape element = shape.element ? *shape.element : FieldShape{};
                for (size_t i = 0; i < value.size(); ++i) {
                    // Elements may be lists with buttons of their own; the index keeps the ids of
                    // their "-" and "+" buttons apart.
                    ImGui::PushID(static_cast<int>(i));
                    // Each element is edited as a copy and stored back only when finished or held.
                    // Elements have no pending_ entry of their own: the whole list, with the
                    // dragged element in it, is what Edit keeps between frames.
                    Json item = value[i];
                    bool itemActive = false;
                    if (EditInner(std::to_string(i), element, item, choices, itemActive)) {
                        value[i] = item;
                        done = true;
                    }
                    if (itemActive) {
                        value[i] = item;
                        active = true;
                    }
                    ImGui::SameLine();
                    if (ImGui::SmallButton("-")) {
                        value.erase(value.begin() + static_cast<std::ptrdiff_t>(i));
                        done = true;
                        ImGui::PopID();
                        // Erasing shifts the later elements down, so the loop stops and the rest
                        // are drawn next frame. The PopID before it keeps the id stack balanced.
                        break;
                    }
                    ImGui::PopID();
                }
                if (ImGui::SmallButton("+")) {
                    // A new element copies the last one, so [1, 2] becomes [1, 2, 2]. An empty
                    // list gets null, which the element's control shows as its default.
                    value.push_back(value.empty() ? Json() : value.back());
                    done = true;
                }
                ImGui::TreePop();
            }
            return done;
        }
        case FieldKind::Other:
        default: {
            const unsigned id = ImGui::GetID(name);
            auto it = text_.find(id);
            std::string t = it != text_.end() ? it->second : value.dump();
            const bool changed = TextBox(name, t, t.size() > 40);
            active = ImGui::IsItemActive();
            // Text such as {"a": is not valid JSON midway, so it is held as text and value stays
            // unchanged until the box is left.
            if (active) text_[id] = t;
            if (ImGui::IsItemDeactivatedAfterEdit() || (changed && !active)) {
                // t still holds the final text, so the entry can go before parsing; after a failed
                // parse the box shows the old value again.
                text_.erase(id);
                try {
                    value = Json::parse(t);
                    return true;
                } catch (const nlohmann::json::exception&) {
                    return false;  // not JSON: the old value stays
                }
            }
            if (!active) text_.erase(id);
            return false;
        }
    }
}

}  // namespace platform::editor
