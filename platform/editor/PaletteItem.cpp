/*
 * Adds a palette piece to the session as one compound edit: it copies the template, lays the set
 * values over its components, then appends references to the piece to the linked lists. Each step
 * needs the entry made by the one before, and an exception in any of them cancels the compound and
 * is passed on to the caller.
 */
#include "platform/editor/PaletteItem.h"

#include "platform/core/Exceptions.h"
#include "platform/editor/EditSession.h"

namespace platform::editor {

EntryPath AddPaletteItem(EditSession& session, const PaletteItem& item, const EntryPath& parent,
                         const glm::vec3& localPosition) {
    session.BeginCompound("Add " + item.label);
    try {
        // A piece keeps the height its template rests at (a ground slab sits
        // below the surface): the position only says where on the ground.
        glm::vec3 at = localPosition;
        const Json& t = session.Templates().Get(item.templatePath);
        // A template resting at y -0.5 and placed at y 0 ends at -0.5; one without a usable
        // position adds nothing.
        if (t.contains("position") && t["position"].is_array() && t["position"].size() == 3 && t["position"][1].is_number())
            at.y += t["position"][1].get<float>();
        const EntryPath added = session.AddFromTemplate(parent, item.templatePath, at);
        for (const Json& s : item.set) {
            const std::string type = s.value("type", std::string());
            bool found = false;
            for (const ComponentView& v : session.Components(added)) {
                if (v.type != type) continue;
                found = true;
                // "type" only selects the component and is not a field, so it is skipped. The
                // first component of that type takes the values.
                for (auto kv = s.begin(); kv != s.end(); ++kv)
                    if (kv.key() != "type") session.SetField(added, v, kv.key(), kv.value());
                break;
            }
            if (!found) throw ArgumentException(item.templatePath + " has no component " + type + " to set.");
        }
        if (!item.links.empty()) {
            // The id must exist before the references are built, since they name the piece by it.
            const std::string id = session.EnsureId(added, item.idBase.empty() ? "piece" : item.idBase);
            const EntryPath owner = parent.empty() ? added : parent;
            for (const PaletteItem::Link& link : item.links) {
                bool found = false;
                for (const ComponentView& v : session.Components(owner)) {
                    if (v.type != link.ownerType) continue;
                    found = true;
                    // SetField takes the whole list, so the existing references are copied and the
                    // new one appended; a missing or non-array field starts empty.
                    Json list = v.values.contains(link.field) && v.values[link.field].is_array() ? v.values[link.field]
                                                                                                 : Json::array();
                    Json ref = Json::object({{"ref", id}});
                    if (!link.component.empty()) ref["component"] = link.component;
                    list.push_back(std::move(ref));
                    session.SetField(owner, v, link.field, list);
                    break;
                }
                if (!found) throw ArgumentException("The document's root has no component " + link.ownerType + ".");
            }
        }
        session.EndCompound();
        // Selected after the compound is closed, so a failed add never reaches this point and the
        // selection isn't moved here.
        session.Select(added);
        return added;
    } catch (...) {
        session.CancelCompound();
        throw;
    }
}

}  // namespace platform::editor
