/*
 * Builds a document's objects through the loader and records which entry each object came from, in
 * both directions. The constructor gives entries without an id a temporary one in a copy, builds
 * from that copy, then walks the original document and finds each object by the same id. The
 * destructor marks the whole tree dead before it frees any part.
 */
#include "platform/editor/DocumentBuild.h"

#include "platform/core/Component.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

namespace platform::editor {

namespace {

// Entries without an id get one for the build only, so each object can be
// found again; the prefix keeps them apart from the file's own ids.
constexpr const char* kBuildIdPrefix = "\x1f" "editor:";

// path is the position of entry and comes back unchanged, since each push is matched by a pop.
void TagEntries(Json& entry, EntryPath& path) {
    if (!entry.is_object()) return;
    if (!entry.contains("id")) entry["id"] = kBuildIdPrefix + PathText(path);
    if (entry.contains("children") && entry["children"].is_array()) {
        for (size_t i = 0; i < entry["children"].size(); ++i) {
            path.push_back(i);
            TagEntries(entry["children"][i], path);
            path.pop_back();
        }
    }
}

}  // namespace

std::string PathText(const EntryPath& path) {
    // The separator keeps paths apart as map keys: {1, 2} gives "1/2" and {12} gives "12".
    std::string s;
    for (size_t i = 0; i < path.size(); ++i) {
        if (i) s += '/';
        s += std::to_string(path[i]);
    }
    return s;
}

DocumentBuild::DocumentBuild(Runtime& runtime, const SceneDocument& doc) {
    Json tagged = doc.Root();
    EntryPath path;
    if (doc.Kind() == DocumentKind::Scene) {
        for (size_t i = 0; i < tagged["objects"].size(); ++i) {
            path.assign(1, i);
            TagEntries(tagged["objects"][i], path);
        }
    } else {
        path.assign(1, 0);
        TagEntries(tagged, path);
    }
    const nlohmann::json plain = nlohmann::json::parse(tagged.dump());
    LoadContext ctx(&runtime, doc.Name());
    tree_ = doc.Kind() == DocumentKind::Scene ? ObjectBuilder::BuildList(runtime, plain["objects"], ctx, true)
                                              : ObjectBuilder::BuildOne(runtime, plain, ctx, true);
    // The load context ends with the constructor, so its id lookups are made now and kept as
    // pointers.
    doc.ForEachEntry([&](const EntryPath& p, const Json& e) {
        const std::string id = e.contains("id") && e["id"].is_string() ? e["id"].get<std::string>()
                                                                        : kBuildIdPrefix + PathText(p);
        if (SceneObject* o = ctx.FindObject(id)) {
            byPath_[PathText(p)] = o;
            byObject_[o] = p;
        }
    });
}

DocumentBuild::~DocumentBuild() {
    for (auto& o : tree_.objects) {
        for (auto& c : o->Components()) c->MarkDead();
        o->MarkDead();
    }
    // Children before parents, so node links come apart in order.
    for (auto it = tree_.objects.rbegin(); it != tree_.objects.rend(); ++it) it->reset();
}

SceneObject* DocumentBuild::ObjectAt(const EntryPath& path) const {
    auto it = byPath_.find(PathText(path));
    return it == byPath_.end() ? nullptr : it->second;
}

std::optional<EntryPath> DocumentBuild::EntryOf(const SceneObject& o) const {
    // An object without an entry of its own, such as one a template brought in, resolves to its
    // nearest ancestor that has one.
    for (const SceneNode* n = &o.Node(); n; n = n->Parent())
        if (auto it = byObject_.find(&n->Owner()); it != byObject_.end()) return it->second;
    return std::nullopt;
}

}  // namespace platform::editor
