/*
 * Edits a scene or template as a JSON tree and turns it back into text against the layout of the
 * text it came from. Loading parses the text, scans its layout and checks its shape once; the path
 * walks below rely on that check and do not test again that "children" is an array. Insert and
 * Remove go through ListOf, which finds the array an entry sits in. A removal can be reversed
 * exactly: Remove reports a dropped list and its key position, RestoreEmptyList puts the list back
 * there, and Insert then fills it.
 */
#include "platform/editor/SceneDocument.h"

#include <fstream>
#include <sstream>

#include "platform/core/Exceptions.h"
#include "platform/editor/ReadableJson.h"

namespace platform::editor {

SceneDocument SceneDocument::FromText(const std::string& text, const std::string& displayName) {
    SceneDocument d;
    d.name_ = displayName;
    d.root_ = ParseOrderedJson(text, displayName);
    // The layout holds byte offsets, so it is scanned from the same string that was parsed, before
    // any edit.
    d.layout_ = std::make_shared<const JsonLayout>(JsonLayout::Scan(text, d.root_));
    if (!d.root_.is_object()) throw DataFileError(displayName, "", "a scene or template file must be a JSON object");
    // The "objects" key alone decides the kind: {"objects": []} is a scene, {"name": "Hub"} a
    // template.
    d.kind_ = d.root_.contains("objects") ? DocumentKind::Scene : DocumentKind::Template;
    if (d.kind_ == DocumentKind::Scene && !d.root_["objects"].is_array())
        throw DataFileError(displayName, "/objects", "\"objects\" must be an array of object entries");
    bool bad = false;
    std::string where;
    // ForEachEntry steps over non-object entries and non-array lists instead of failing, so it can
    // run here before the shape is known to be good. An entry without "children" passes.
    d.ForEachEntry([&](const EntryPath&, const Json& e) {
        if (!e.is_object()) bad = true;
        if (e.is_object() && e.contains("children") && !e["children"].is_array()) bad = true;
    });
    if (bad) throw DataFileError(displayName, "", "every object entry must be a JSON object with a \"children\" array");
    return d;
}

SceneDocument SceneDocument::FromFile(const std::string& path, const std::string& displayName) {
    // Binary mode keeps the line endings as stored, so the layout describes the file's real bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataFileError(displayName, "", "cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    return FromText(text.str(), displayName);
}

std::string SceneDocument::Text() const { return WriteReadableJson(root_, layout_.get()); }

// Text() still runs against the old layout; only then is the pointer replaced. Copies of the
// document that share the old layout keep it.
void SceneDocument::Rebase() { layout_ = std::make_shared<const JsonLayout>(JsonLayout::Scan(Text(), root_)); }

size_t SceneDocument::RootCount() const { return kind_ == DocumentKind::Scene ? root_["objects"].size() : 1; }

const Json* SceneDocument::ListOf(const EntryPath& parent) const {
    if (parent.empty()) return kind_ == DocumentKind::Scene ? &root_["objects"] : nullptr;
    if (!Has(parent)) return nullptr;
    const Json& e = Entry(parent);
    auto it = e.find("children");
    return it == e.end() ? nullptr : &*it;
}

// Below the roots, null means the entry has no list and create was false. The pointer leads into
// the tree, so use it before changing anything above it.
Json* SceneDocument::ListOf(const EntryPath& parent, bool create, bool* created) {
    if (created) *created = false;
    if (parent.empty()) {
        if (kind_ != DocumentKind::Scene) throw InvalidOperationException("A template file has exactly one root.");
        return &root_["objects"];
    }
    Json& e = Entry(parent);
    if (!e.contains("children")) {
        if (!create) return nullptr;
        e["children"] = Json::array();
        if (created) *created = true;
    }
    return &e["children"];
}

size_t SceneDocument::ChildCount(const EntryPath& parent) const {
    if (parent.empty()) return RootCount();
    const Json* list = ListOf(parent);
    return list ? list->size() : 0;
}

bool SceneDocument::Has(const EntryPath& path) const {
    if (path.empty()) return false;
    const Json* e = nullptr;
    for (size_t depth = 0; depth < path.size(); ++depth) {
        if (depth == 0) {
            if (path[0] >= RootCount()) return false;
            e = kind_ == DocumentKind::Scene ? &root_["objects"][path[0]] : &root_;
            continue;
        }
        auto it = e->find("children");
        // A missing list and an index past its end both mean no entry: {0, 3} fails when {0} has
        // three children.
        if (it == e->end() || path[depth] >= it->size()) return false;
        e = &(*it)[path[depth]];
    }
    return true;
}

const Json& SceneDocument::Entry(const EntryPath& path) const {
    if (!Has(path)) throw ArgumentOutOfRangeException("No object entry at this path.");
    const Json* e = kind_ == DocumentKind::Scene ? &root_["objects"][path[0]] : &root_;
    // Has must come first: operator[] on a const JSON object is undefined for a missing key, and
    // Has has proved that each "children" on the way exists.
    for (size_t depth = 1; depth < path.size(); ++depth) e = &(*e)["children"][path[depth]];
    return *e;
}

Json& SceneDocument::Entry(const EntryPath& path) {
    // Shares the const walk; casting const away is allowed because this object is itself not const
    // here.
    return const_cast<Json&>(static_cast<const SceneDocument&>(*this).Entry(path));
}

bool SceneDocument::Insert(const EntryPath& path, Json entry) {
    if (path.empty()) throw ArgumentException("An entry path is never empty.");
    if (!entry.is_object()) throw ArgumentException("An object entry must be a JSON object.");
    const EntryPath parent(path.begin(), path.end() - 1);
    if (!parent.empty() && !Has(parent)) throw ArgumentOutOfRangeException("No object entry at the parent path.");
    // An index equal to the count appends: with two children, 2 is accepted and 3 throws. The
    // check runs before ListOf may create a list, so a bad index leaves no empty "children"
    // behind.
    if (path.back() > ChildCount(parent)) throw ArgumentOutOfRangeException("Insert position is past the end.");
    bool created = false;
    Json* list = ListOf(parent, true, &created);
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(path.back()), std::move(entry));
    return created;
}

Json SceneDocument::Remove(const EntryPath& path, bool* listRemoved, size_t* listKeyIndex) {
    if (listRemoved) *listRemoved = false;
    if (!Has(path)) throw ArgumentOutOfRangeException("No object entry at this path.");
    const EntryPath parent(path.begin(), path.end() - 1);
    if (parent.empty() && kind_ == DocumentKind::Template)
        throw InvalidOperationException("The root of a template file cannot be removed.");
    Json* list = ListOf(parent, false, nullptr);
    Json removed = std::move((*list)[path.back()]);
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(path.back()));
    // A scene's "objects" stays even when empty, since loading tells a scene by that key.
    if (list->empty() && !parent.empty()) {
        Json& p = Entry(parent);
        size_t index = 0;
        // Counts the keys before "children", which must happen before the erase: keys name,
        // children, components give 1.
        for (auto it = p.begin(); it != p.end() && it.key() != "children"; ++it) ++index;
        p.erase("children");
        if (listRemoved) *listRemoved = true;
        if (listKeyIndex) *listKeyIndex = index;
    }
    return removed;
}

std::optional<EntryPath> SceneDocument::EntryOfJsonPath(const std::string& jsonPath) const {
    std::vector<std::string> parts;
    for (size_t i = 0; i < jsonPath.size();) {
        if (jsonPath[i] == '/') {
            ++i;
            continue;
        }
        const size_t end = jsonPath.find('/', i);
        parts.push_back(jsonPath.substr(i, end == std::string::npos ? std::string::npos : end - i));
        i = end == std::string::npos ? jsonPath.size() : end;
    }
    auto index = [](const std::string& t, size_t& out) {
        // At most nine digits keeps the number within any unsigned long, so stoul cannot throw. On
        // failure out is left alone.
        if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos) return false;
        out = std::stoul(t);
        return true;
    };
    EntryPath path;
    size_t k = 0, i = 0;
    if (kind_ == DocumentKind::Scene) {
        if (parts.size() < 2 || parts[0] != "objects" || !index(parts[1], i)) return std::nullopt;
        path.push_back(i);
        k = 2;
    } else {
        path.push_back(0);
    }
    // Takes "children" and index in pairs and stops at the first other key: in a template,
    // "/children/3/set/0/x" gives {0, 3}.
    while (k + 1 < parts.size() && parts[k] == "children" && index(parts[k + 1], i)) {
        path.push_back(i);
        k += 2;
    }
    while (!path.empty() && !Has(path)) path.pop_back();
    // Trailing indexes that name no entry are gone by now, so "/objects/2/children/9" gives {2}
    // when that entry has fewer than ten children. A template's {0} always exists, so only a scene
    // can end up empty.
    if (path.empty()) return std::nullopt;
    return path;
}

// Call this before Insert when undoing a removal: Insert on its own would create the list as the
// entry's last key.
void SceneDocument::RestoreEmptyList(const EntryPath& parent, size_t keyIndex) {
    SetKeyAt(Entry(parent), "children", Json::array(), keyIndex);
}

void SceneDocument::ForEachEntry(const std::function<void(const EntryPath&, const Json&)>& fn) const {
    EntryPath path;
    // One path vector serves the whole walk, so a callback that wants to keep a path must copy it.
    // The lambda receives itself as an argument because it cannot name itself.
    auto visit = [&](auto& self, const Json& e) -> void {
        fn(path, e);
        if (!e.is_object()) return;
        auto it = e.find("children");
        if (it == e.end() || !it->is_array()) return;
        for (size_t i = 0; i < it->size(); ++i) {
            path.push_back(i);
            self(self, (*it)[i]);
            path.pop_back();
        }
    };
    for (size_t i = 0; i < RootCount(); ++i) {
        path.assign(1, i);
        visit(visit, kind_ == DocumentKind::Scene ? root_["objects"][i] : root_);
    }
}

void SetKeyAt(Json& obj, const std::string& key, Json value, size_t index) {
    if (obj.contains(key)) {
        obj[key] = std::move(value);
        return;
    }
    if (index >= obj.size()) {
        obj[key] = std::move(value);
        return;
    }
    // ordered_json keeps keys in a vector of const pairs: rebuild in order.
    Json rebuilt = Json::object();
    size_t i = 0;
    for (auto it = obj.begin(); it != obj.end(); ++it, ++i) {
        // Index 1 in keys a, b gives a, key, b. The index is below the size here, so this runs
        // exactly once and value is moved only once.
        if (i == index) rebuilt[key] = std::move(value);
        rebuilt[it.key()] = std::move(it.value());
    }
    obj = std::move(rebuilt);
}

}  // namespace platform::editor
