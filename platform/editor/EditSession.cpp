/*
 * Turns editor actions on a scene or template document into undoable commands, and works out what
 * an entry shows once templates and loader defaults are counted in. Setters copy the entry, change
 * the copy and hand it to ReplaceEntry, which passes a before-and-after pair to Commit. Commit
 * applies it and records it in the history, or in the open group between BeginCompound and
 * EndCompound. Values equal to the inherited ones are left out of the file. Edits, undo and redo
 * each raise the revision and set the selection again.
 */
#include "platform/editor/EditSession.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TypeRegistry.h"
#include "platform/editor/ReadableJson.h"

namespace platform::editor {

namespace {

constexpr std::array<const char*, 12> kEntryKeyOrder = {"id",       "name",     "tag",   "layer",
                                                        "active",   "position", "rotation", "scale",
                                                        "template", "set",      "components", "children"};
// Deepest chain of templates made of templates that is followed [Limit: 16].
constexpr int kMaxTemplateDepth = 16;

// A key outside the list ranks 12, behind all listed ones, which also makes SetEntryKey refuse it.
size_t KeyRank(const std::string& key) {
    for (size_t i = 0; i < kEntryKeyOrder.size(); ++i)
        if (key == kEntryKeyOrder[i]) return i;
    return kEntryKeyOrder.size();
}

// What the loader gives an object entry that does not set the key.
Json LoaderDefault(const std::string& key) {
    if (key == "name") return "Object";
    if (key == "tag") return "";
    if (key == "layer") return 0;
    if (key == "active") return true;
    if (key == "position") return Json::array({0, 0, 0});
    if (key == "rotation") return Json::array({0, 0, 0});
    if (key == "scale") return Json::array({1, 1, 1});
    return nullptr;
}

Json Vec3(const glm::vec3& v) { return Json::array({FloatValue(v.x), FloatValue(v.y), FloatValue(v.z)}); }

// Values equal as the loader reads them (1 and 1.0 are the same number).
bool SameValue(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) return a.get<double>() == b.get<double>();
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!SameValue(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

Json FieldsOf(const Json& componentEntry) {
    Json out = Json::object();
    for (auto it = componentEntry.begin(); it != componentEntry.end(); ++it)
        if (it.key() != "type") out[it.key()] = it.value();
    return out;
}

// One component as the files describe it, without type defaults. depth counts child levels below
// the edited entry, and holder names the child entry that carries it, empty at depth 0.
struct FoundComponent {
    std::string type;
    Json values;  // keys set by the files, merged in load order
    int depth = 0;
    std::string holder;
};

// The components of the tree the loader builds from entry, in the order a
// "set" finds them, with the values the files give them. Children entries of
// the edited entry itself are not part of it (they are entries of their own).
void CollectComponents(const Json& entry, TemplateFiles& files, int depth, int templateDepth, bool withChildren,
                       std::vector<FoundComponent>& out) {
    // A template that leads back to itself would recurse without end; the limit stops it with what
    // was found so far.
    if (templateDepth > kMaxTemplateDepth) return;
    const std::string name = entry.value("name", std::string());
    if (entry.contains("template") && entry["template"].is_string()) {
        std::vector<FoundComponent> copied;
        // The template's components are collected apart from out, so this entry's "set" can reach
        // those only. Its children are included because they belong to the copied tree.
        CollectComponents(files.Get(entry["template"].get<std::string>()), files, depth, templateDepth + 1, true,
                          copied);
        if (entry.contains("set") && entry["set"].is_array()) {
            for (const Json& s : entry["set"]) {
                if (!s.is_object() || !s.contains("type")) continue;
                // Only the first component of the type receives the values, and a later "set" item
                // for it overwrites earlier ones key by key.
                auto it = std::find_if(copied.begin(), copied.end(),
                                       [&](const FoundComponent& c) { return c.type == s["type"]; });
                if (it == copied.end()) continue;
                for (auto kv = s.begin(); kv != s.end(); ++kv)
                    if (kv.key() != "type") it->values[kv.key()] = kv.value();
            }
        }
        for (auto& c : copied) out.push_back(std::move(c));
    }
    if (entry.contains("components") && entry["components"].is_array()) {
        for (const Json& c : entry["components"]) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            // Added behind the template's components, an order Components relies on to tell own
            // from copied.
            out.push_back({c["type"].get<std::string>(), FieldsOf(c), depth, depth == 0 ? "" : name});
        }
    }
    if (withChildren && entry.contains("children") && entry["children"].is_array())
        for (const Json& child : entry["children"])
            if (child.is_object()) CollectComponents(child, files, depth + 1, templateDepth, true, out);
}

}  // namespace

// Counts the present keys that rank before key, which is where a new one belongs. For an entry
// with "id" and "position", "name" gets index 1, between them.
size_t EntryKeyIndex(const Json& entry, const std::string& key) {
    const size_t rank = KeyRank(key);
    size_t index = 0;
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (KeyRank(it.key()) < rank) ++index;
    return index;
}

EditSession::EditSession(SceneDocument document, std::string assetRoot)
    : doc_(std::move(document)), templates_(std::move(assetRoot)) {}

void EditSession::Select(std::optional<EntryPath> path) {
    // A path can outlive its entry, for example after an undo, so it is checked against the
    // current document.
    if (path && !doc_.Has(*path)) path.reset();
    selection_ = std::move(path);
}

void EditSession::Commit(EditCommand command) {
    command.selectionBefore = selection_;
    if (!command.selectionAfter) command.selectionAfter = selection_;
    if (compound_) {
        // Grouped changes reach the document at once, so later edits in the group see them; only
        // the history entry waits for EndCompound.
        for (EntryChange& c : command.changes) {
            c.Apply(doc_);
            compound_->changes.push_back(std::move(c));
        }
        compound_->selectionAfter = command.selectionAfter;
        ++revision_;
        Select(command.selectionAfter);
        return;
    }
    history_.Do(std::move(command), doc_);
    ++revision_;
    // Selecting comes after the change because Select drops a path that does not exist yet, as
    // with a newly inserted entry. The command was moved away, so its selection is read back from
    // the history.
    Select(history_.History().back().selectionAfter);
}

void EditSession::BeginCompound(const std::string& label) {
    if (compound_) throw InvalidOperationException("Edits are already being grouped.");
    compound_ = EditCommand{};
    compound_->label = label;
    compound_->selectionBefore = selection_;
    compound_->selectionAfter = selection_;
}

void EditSession::EndCompound() {
    if (!compound_) return;
    EditCommand c = std::move(*compound_);
    compound_.reset();
    // Push and not Do: the changes are already in the document. An empty group leaves no history
    // entry.
    if (!c.changes.empty()) history_.Push(std::move(c));
}

void EditSession::CancelCompound() {
    if (!compound_) return;
    EditCommand c = std::move(*compound_);
    compound_.reset();
    // Undone last first, since a later path counts on the earlier inserts and removals.
    for (size_t i = c.changes.size(); i > 0; --i) c.changes[i - 1].Revert(doc_);
    ++revision_;
    Select(c.selectionBefore);
}

std::string EditSession::UniqueId(const std::string& base) const {
    std::vector<std::string> ids;
    doc_.ForEachEntry([&](const EntryPath&, const Json& e) {
        if (e.contains("id") && e["id"].is_string()) ids.push_back(e["id"].get<std::string>());
    });
    if (std::find(ids.begin(), ids.end(), base) == ids.end()) return base;
    // With base "door", and both "door" and "door2" taken, this returns "door3".
    for (int n = 2;; ++n) {
        const std::string id = base + std::to_string(n);
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) return id;
    }
}

// Returns the entry's id, giving it one when it has none; that is an edit with its own undo step
// unless a group is open.
std::string EditSession::EnsureId(const EntryPath& path, const std::string& base) {
    const Json& e = doc_.Entry(path);
    if (e.contains("id") && e["id"].is_string()) return e["id"].get<std::string>();
    const std::string id = UniqueId(base);
    Json after = e;
    SetKeyAt(after, "id", id, 0);
    ReplaceEntry(path, std::move(after), "Name " + id);
    return id;
}

void EditSession::ReplaceEntry(const EntryPath& path, Json after, const std::string& label) {
    const Json& before = doc_.Entry(path);
    if (before == after) return;  // nothing changes: no history entry
    EditCommand c;
    c.label = label;
    EntryChange ch;
    ch.op = EntryChange::Op::Replace;
    ch.path = path;
    // before refers into the document, so it is copied into the change before Commit overwrites
    // the entry.
    ch.before = before;
    ch.after = std::move(after);
    c.changes.push_back(std::move(ch));
    Commit(std::move(c));
}

// The nearest file that sets the key wins, followed from template to template; when none does, or
// the depth limit is reached, the loader's default answers.
Json EditSession::TemplateKey(const Json& entry, const std::string& key, int depth) {
    if (entry.contains(key)) return entry[key];
    if (depth < kMaxTemplateDepth && entry.contains("template") && entry["template"].is_string())
        return TemplateKey(templates_.Get(entry["template"].get<std::string>()), key, depth + 1);
    return LoaderDefault(key);
}

// The value the entry would have without the key, so its own setting is ignored. Setters compare
// against it to decide whether the key needs writing.
Json EditSession::InheritedKey(const EntryPath& path, const std::string& key) {
    const Json& e = doc_.Entry(path);
    if (e.contains("template") && e["template"].is_string())
        return TemplateKey(templates_.Get(e["template"].get<std::string>()), key, 1);
    return LoaderDefault(key);
}

Json EditSession::EffectiveKey(const EntryPath& path, const std::string& key) {
    const Json& e = doc_.Entry(path);
    return e.contains(key) ? e[key] : InheritedKey(path, key);
}

std::string EditSession::DisplayName(const EntryPath& path) {
    try {
        const Json n = EffectiveKey(path, "name");
        if (n.is_string()) return n.get<std::string>();
    } catch (const Exception&) {
        // a broken template still shows its entry
    }
    return "Object";
}

void EditSession::SetEntryKey(const EntryPath& path, const std::string& key, const Json& value) {
    // The rank test refuses "template", "set", "components" and "children", which stand behind
    // "scale" in the order list, together with unknown keys.
    if (KeyRank(key) > KeyRank("scale") || key == "id")
        throw ArgumentException("'" + key + "' is not an entry value the editor sets.");
    Json after = doc_.Entry(path);
    // Moving an entry without a template to 0, 0, 0 removes "position", since the loader gives
    // that anyway. The next branch leaves 1 alone when 1.0 is set, keeping the file's spelling.
    if (SameValue(value, InheritedKey(path, key)))
        after.erase(key);
    else if (after.contains(key) && SameValue(after[key], value))
        return;
    else
        SetKeyAt(after, key, value, EntryKeyIndex(after, key));
    const std::string label = (key == "position" ? "Move " : "Set " + key + " of ") + DisplayName(path);
    ReplaceEntry(path, std::move(after), label);
}

void EditSession::Move(const EntryPath& path, const glm::vec3& p) { SetEntryKey(path, "position", Vec3(p)); }
void EditSession::Rotate(const EntryPath& path, const glm::vec3& e) { SetEntryKey(path, "rotation", Vec3(e)); }
void EditSession::Scale(const EntryPath& path, const glm::vec3& s) { SetEntryKey(path, "scale", Vec3(s)); }

const Json& EditSession::DefaultFields(const TypeInfo& info) {
    static std::map<std::string, Json> cache;
    if (auto it = cache.find(info.name); it != cache.end()) return it->second;
    Json out = Json::object();
    // Not a registered field: the registry reserves the name for components, so it is put in by
    // hand.
    out["enabled"] = true;
    if (info.createComponent) {
        std::unique_ptr<Component> fresh = info.createComponent();
        for (const FieldInfo& f : info.fields) {
            nlohmann::json v;
            f.write(f.Self(*fresh), v);
            out[f.name] = Json::parse(v.dump());
        }
        fresh->MarkDead();
    } else {
        for (const FieldInfo& f : info.fields) out[f.name] = nullptr;
    }
    return cache.emplace(info.name, std::move(out)).first->second;
}

// Each view's values are type defaults overlaid with what the files set; overrides holds just the
// keys this entry contributes, from its own component or its "set" item.
std::vector<ComponentView> EditSession::Components(const EntryPath& path) {
    const Json& e = doc_.Entry(path);
    std::vector<FoundComponent> found;
    CollectComponents(e, templates_, 0, 0, false, found);
    std::vector<ComponentView> out;
    const size_t ownCount = e.contains("components") && e["components"].is_array() ? e["components"].size() : 0;
    // Own components come last in found. With 3 found and 1 own, copiedCount is 2: indexes 0 and 1
    // come from the template and index 2 is own component 0.
    const size_t copiedCount = found.size() - std::min(found.size(), ownCount);
    for (size_t i = 0; i < found.size(); ++i) {
        FoundComponent& f = found[i];
        const bool own = i >= copiedCount;
        // Components of template children: only the first of a type can be set.
        if (!own && f.depth > 0 &&
            std::any_of(out.begin(), out.end(), [&](const ComponentView& v) { return v.type == f.type; }))
            continue;
        ComponentView v;
        v.type = f.type;
        v.own = own;
        v.ownIndex = own ? static_cast<int>(i - copiedCount) : -1;
        v.holder = f.holder;
        v.info = TypeRegistry::Instance().Find(f.type);
        if (v.info && v.info->kind == TypeKind::Component) {
            v.values = DefaultFields(*v.info);
        } else {
            // A name registered as another kind is treated like an unknown one: the view shows
            // just the file's values.
            v.info = nullptr;
        }
        for (auto kv = f.values.begin(); kv != f.values.end(); ++kv) v.values[kv.key()] = kv.value();
        if (own) {
            v.overrides = FieldsOf(e["components"][static_cast<size_t>(v.ownIndex)]);
        } else if (e.contains("set") && e["set"].is_array()) {
            for (const Json& s : e["set"])
                if (s.is_object() && s.value("type", std::string()) == f.type) v.overrides = FieldsOf(s);
        }
        out.push_back(std::move(v));
    }
    return out;
}

void EditSession::SetField(const EntryPath& path, const ComponentView& component, const std::string& field,
                           const Json& value) {
    Json after = doc_.Entry(path);
    const std::string label = "Set " + field + " of " + DisplayName(path);
    if (component.own) {
        // A view may be older than the entry. at() throws for an index past the end, and the type
        // test refuses a slot that now holds another type.
        Json& c = after["components"].at(static_cast<size_t>(component.ownIndex));
        if (c.value("type", std::string()) != component.type)
            throw ArgumentException("The component view does not match the entry.");
        const Json* fallback = nullptr;
        Json defaults;
        if (component.info) {
            defaults = DefaultFields(*component.info);
            if (defaults.contains(field)) fallback = &defaults[field];
        }
        // References default to none, which files write as leaving the field out.
        if (fallback && SameValue(*fallback, value))
            c.erase(field);
        else
            c[field] = value;
        ReplaceEntry(path, std::move(after), label);
        return;
    }
    // A template's component: the value it has without this entry's "set".
    Json inherited = component.values.contains(field) ? component.values[field] : Json();
    // The shown value already includes this entry's "set", so the components are collected again
    // from a copy without it to learn what the template alone gives. Type defaults stand in where
    // the files are silent.
    if (component.overrides.contains(field)) {
        Json withoutSet = doc_.Entry(path);
        withoutSet.erase("set");
        std::vector<FoundComponent> found;
        CollectComponents(withoutSet, templates_, 0, 0, false, found);
        inherited = nullptr;
        if (component.info) {
            const Json& d = DefaultFields(*component.info);
            if (d.contains(field)) inherited = d[field];
        }
        for (const FoundComponent& f : found)
            if (f.type == component.type) {
                if (f.values.contains(field)) inherited = f.values[field];
                // Stops at the first of the type, the one a "set" reaches.
                break;
            }
    }
    if (!after.contains("set")) SetKeyAt(after, "set", Json::array(), EntryKeyIndex(after, "set"));
    Json& sets = after["set"];
    auto it = std::find_if(sets.begin(), sets.end(),
                           [&](const Json& s) { return s.value("type", std::string()) == component.type; });
    // With an inherited speed of 90, setting 90 removes the field from the item, while 50 adds it.
    if (SameValue(value, inherited)) {
        if (it != sets.end()) {
            it->erase(field);
            // Size 1 means only "type" is left, so the item sets nothing.
            if (it->size() == 1) sets.erase(it);
        }
    } else {
        if (it == sets.end()) {
            sets.push_back(Json::object({{"type", component.type}}));
            // push_back may reallocate, so the iterator is taken anew.
            it = sets.end() - 1;
        }
        (*it)[field] = value;
    }
    // The list may have been created above just for this call; removing it when empty lets an edit
    // without effect compare equal and leave no history entry.
    if (sets.empty()) after.erase("set");
    ReplaceEntry(path, std::move(after), label);
}

EntryPath EditSession::Add(const EntryPath& parent, Json entry, const std::string& label) {
    EntryPath path = parent;
    // The child count is the index just past the last child, so the entry goes to the end.
    path.push_back(doc_.ChildCount(parent));
    return InsertEntry(path, std::move(entry), label);
}

EntryPath EditSession::InsertEntry(const EntryPath& at, Json entry, std::string label) {
    EditCommand c;
    c.label = std::move(label);
    EntryChange ch;
    ch.op = EntryChange::Op::Insert;
    ch.path = at;
    ch.after = std::move(entry);
    c.changes.push_back(std::move(ch));
    c.selectionAfter = at;
    Commit(std::move(c));
    return at;
}

EntryPath EditSession::AddFromTemplate(const EntryPath& parent, const std::string& templatePath,
                                       const glm::vec3& position) {
    const Json& t = templates_.Get(templatePath);  // a bad template fails before anything changes
    Json entry = Json::object({{"template", templatePath}});
    const Json p = Vec3(position);
    // Written only when it differs from what the template gives; index 0 puts it ahead of
    // "template", as in the key order.
    if (!SameValue(p, TemplateKey(t, "position", 1))) SetKeyAt(entry, "position", p, 0);
    return Add(parent, std::move(entry), "Add " + t.value("name", templatePath));
}

EntryPath EditSession::Duplicate(const EntryPath& path, float offsetX) {
    if (path.size() == 1 && doc_.Kind() == DocumentKind::Template)
        throw InvalidOperationException("The root of a template file cannot be duplicated.");
    Json copy = doc_.Entry(path);
    if (copy.contains("id") && copy["id"].is_string()) {
        // A fresh id: references to the original keep pointing at it.
        std::vector<std::string> ids;
        doc_.ForEachEntry([&](const EntryPath&, const Json& e) {
            if (e.contains("id") && e["id"].is_string()) ids.push_back(e["id"].get<std::string>());
        });
        const std::string base = copy["id"].get<std::string>();
        std::string id;
        // A copy of "lamp" becomes "lamp_2", or "lamp_3" when that is taken.
        for (int n = 2;; ++n) {
            id = base + "_" + std::to_string(n);
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) break;
        }
        copy["id"] = id;
    }
    // Starts from the effective position, so an entry that inherits its place is offset too: x 4
    // with offsetX 2 gives 6.
    Json pos = EffectiveKey(path, "position");
    if (pos.is_array() && pos.size() == 3 && pos[0].is_number()) {
        pos[0] = FloatValue(pos[0].get<float>() + offsetX);
        if (!SameValue(pos, InheritedKey(path, "position")))
            SetKeyAt(copy, "position", pos, EntryKeyIndex(copy, "position"));
        else
            copy.erase("position");
    }
    EntryPath at = path;
    // The copy goes right behind the original: 0/2 gives 0/3.
    ++at.back();
    return InsertEntry(at, std::move(copy), "Duplicate " + DisplayName(path));
}

void EditSession::Delete(const EntryPath& path) {
    if (path.size() == 1 && doc_.Kind() == DocumentKind::Template)
        throw InvalidOperationException("The root of a template file cannot be deleted.");
    EditCommand c;
    c.label = "Delete " + DisplayName(path);
    EntryChange ch;
    ch.op = EntryChange::Op::Remove;
    ch.path = path;
    ch.before = doc_.Entry(path);
    c.changes.push_back(std::move(ch));
    // Not through Commit, which reads an empty selectionAfter as "unchanged".
    c.selectionAfter.reset();
    c.selectionBefore = selection_;
    if (compound_) {
        // Applied before it is stored, so the grouped change carries the list data Apply recorded
        // for Revert.
        c.changes[0].Apply(doc_);
        compound_->changes.push_back(std::move(c.changes[0]));
        compound_->selectionAfter.reset();
    } else {
        history_.Do(std::move(c), doc_);
    }
    ++revision_;
    selection_.reset();
}

bool EditSession::Undo() {
    const EditCommand* c = history_.Undo(doc_);
    if (!c) return false;
    ++revision_;
    // c points into the redo list, so it is read before the history changes again.
    Select(c->selectionBefore);
    return true;
}

bool EditSession::Redo() {
    const EditCommand* c = history_.Redo(doc_);
    if (!c) return false;
    ++revision_;
    Select(c->selectionAfter);
    return true;
}

}  // namespace platform::editor
