/*
 * Turns JSON entries into trees of scene objects, and copies existing trees through the type
 * registry. Entries are read depth first into one BuiltTree, whose objects list owns the results
 * with parents ahead of their children. Reference fixes deferred while reading run after the last
 * entry is built, whereas Clone maps references itself in a second pass. When either way throws,
 * the partial tree is freed before the exception goes on.
 */
#include "platform/core/ObjectBuilder.h"

#include <algorithm>
#include <array>

#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

namespace {

// Keys are checked against this list before they are read, so a key newly handled in BuildEntry
// must be added here too or it is rejected as unknown.
constexpr std::array<const char*, 12> kEntryKeys = {"id",       "name",  "tag",      "layer",      "active",
                                                    "position", "rotation", "scale", "template", "set",
                                                    "components", "children"};

void MarkTemplate(SceneObject& o, bool asTemplate);

// Sets the entry's fields (every key but "type") on a component of that type.
void ReadFields(Component& target, const TypeInfo& info, const nlohmann::json& c, LoadContext& ctx) {
    for (auto it = c.begin(); it != c.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type") continue;
        // Opened before the field look-up so that an unknown field is reported under its own key.
        // Starting from an empty path, a field "speed" of the third component in the first entry
        // reads "/0/components/2/speed".
        PathScope s(ctx, key);
        if (key == "enabled") {
            bool enabled = true;
            FieldTraits<bool>::Read(enabled, it.value(), ctx);
            target.SetEnabled(enabled);
            continue;
        }
        const FieldInfo* f = info.FindField(key);
        if (!f) ctx.Fail("unknown field '" + key + "' of " + info.name);
        f->read(f->Self(target), it.value(), ctx);
    }
}

const TypeInfo& ComponentTypeOf(const nlohmann::json& c, LoadContext& ctx) {
    if (!c.is_object()) ctx.Fail("a component entry must be a JSON object");
    // The contains test must come first: indexing a const JSON object with a missing key is
    // undefined.
    if (!c.contains("type") || !c["type"].is_string()) ctx.Fail("a component entry needs a \"type\" name");
    const std::string typeName = c["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
    if (!info || info->kind != TypeKind::Component) {
        PathScope s(ctx, "type");
        ctx.Fail("unknown component type '" + typeName + "'");
    }
    return *info;
}

void ReadComponent(SceneObject& o, const nlohmann::json& c, LoadContext& ctx) {
    const TypeInfo& info = ComponentTypeOf(c, ctx);
    // Checked here and not in ComponentTypeOf, because a "set" entry only looks for an existing
    // component and needs no factory.
    if (!info.createComponent) {
        PathScope s(ctx, "type");
        ctx.Fail("component type '" + info.name + "' is abstract");
    }
    std::unique_ptr<Component> comp = info.createComponent();
    // Fields are read before attaching, so if one fails the component is freed here and the object
    // never holds it.
    ReadFields(*comp, info, c, ctx);
    o.AttachComponent(std::move(comp));
}

// First component of the type in the object or its descendants, depth first.
Component* FindInTree(SceneObject& o, const TypeInfo& info) {
    for (auto& c : o.Components())
        if (info.isInstance(c.get())) return c.get();
    for (SceneNode* child : o.Node().Children())
        if (Component* found = FindInTree(child->Owner(), info)) return found;
    return nullptr;
}

// "set" of a template instance: field values laid over the copied
// components, so an instance lists only what differs from its template.
void ApplySets(SceneObject& o, const nlohmann::json& sets, LoadContext& ctx) {
    if (!sets.is_array()) ctx.Fail("\"set\" must be an array of component entries");
    for (size_t i = 0; i < sets.size(); ++i) {
        PathScope si(ctx, i);
        const TypeInfo& info = ComponentTypeOf(sets[i], ctx);
        // The search starts at the copied root and takes the first match only. Two "set" entries
        // naming the same type therefore change the same component, the later one winning where
        // their fields overlap.
        Component* target = FindInTree(o, info);
        if (!target) {
            PathScope s(ctx, "type");
            ctx.Fail("the template has no component of type '" + info.name + "'");
        }
        ReadFields(*target, info, sets[i], ctx);
    }
}

// Builds one entry and, by recursion, its children. Ownership goes to out.objects at once, so a
// failure further down leaves nothing outside the tree that the caller frees. The returned pointer
// does not own the object.
SceneObject* BuildEntry(Runtime& rt, const nlohmann::json& e, SceneObject* parent, LoadContext& ctx, BuiltTree& out,
                        bool asTemplate) {
    if (!e.is_object()) ctx.Fail("an object entry must be a JSON object");
    for (auto it = e.begin(); it != e.end(); ++it) {
        if (std::find_if(kEntryKeys.begin(), kEntryKeys.end(), [&](const char* k) { return it.key() == k; }) ==
            kEntryKeys.end()) {
            PathScope s(ctx, it.key());
            ctx.Fail("unknown key '" + it.key() + "' in an object entry");
        }
    }
    SceneObject* o = nullptr;
    if (e.contains("template")) {
        PathScope s(ctx, "template");
        if (!e["template"].is_string()) ctx.Fail("\"template\" must be a path");
        const std::string path = e["template"].get<std::string>();
        SceneObject* proto = nullptr;
        try {
            proto = ctx.LoadTemplate(path);
        } catch (const DataFileError& err) {
            // An error that already names this file is complete. One from the template's own file
            // is wrapped, so the message also shows which entry here asked for it.
            if (err.File() == ctx.File()) throw;
            ctx.Fail("template '" + path + "' failed to load: " + err.what());
        }
        // The copy's inner references are already mapped when Clone returns. Clone takes no
        // context, so ids in the template file are not defined in this one.
        BuiltTree copy = ObjectBuilder::Clone(rt, *proto);
        o = copy.roots.front();
        // Appended in Clone's order, which keeps parents ahead of children as FreeTree needs.
        for (auto& obj : copy.objects) out.objects.push_back(std::move(obj));
        // Clone does not set the template flag, so the whole copy is marked here; this entry's own
        // children are marked when they are built.
        MarkTemplate(*o, asTemplate);
    } else {
        auto owned = std::make_unique<SceneObject>(rt);
        o = owned.get();
        o->SetName("Object");
        MarkTemplate(*o, asTemplate);
        out.objects.push_back(std::move(owned));
    }
    if (parent)
        o->Node().SetParent(&parent->Node(), false);
    else
        out.roots.push_back(o);

    // Returns false and leaves value alone when the key is absent, so the setters below run only
    // for keys present and a template copy keeps its other settings.
    auto readAt = [&](const char* key, auto& value) {
        if (!e.contains(key)) return false;
        PathScope s(ctx, key);
        FieldTraits<std::decay_t<decltype(value)>>::Read(value, e[key], ctx);
        return true;
    };
    std::string name;
    if (readAt("name", name)) o->SetName(name);
    std::string tag;
    if (readAt("tag", tag)) o->SetTag(tag);
    int layer = 0;
    if (readAt("layer", layer)) {
        if (layer < 0 || layer > 31) {
            // readAt has already popped this segment, so it is pushed again for the message.
            PathScope s(ctx, "layer");
            ctx.Fail("layer must be in 0..31, got " + std::to_string(layer));
        }
        o->SetLayer(layer);
    }
    bool active = true;
    if (readAt("active", active)) o->SetActive(active);
    glm::vec3 v(0.0f);
    if (readAt("position", v)) o->Node().SetLocalPosition(v);
    glm::quat q(1, 0, 0, 0);
    if (readAt("rotation", q)) o->Node().SetLocalRotation(q);
    glm::vec3 sc(1.0f);
    if (readAt("scale", sc)) o->Node().SetLocalScale(sc);
    if (e.contains("id")) {
        PathScope s(ctx, "id");
        if (!e["id"].is_string()) ctx.Fail("\"id\" must be a string");
        ctx.DefineObject(e["id"].get<std::string>(), o);
    }
    // Applied before "components" and "children" are read, so the search sees only what came from
    // the template and cannot hit a component this entry adds.
    if (e.contains("set")) {
        PathScope s(ctx, "set");
        if (!e.contains("template")) ctx.Fail("\"set\" needs a \"template\" to change");
        ApplySets(*o, e["set"], ctx);
    }
    if (e.contains("components")) {
        PathScope s(ctx, "components");
        const auto& comps = e["components"];
        if (!comps.is_array()) ctx.Fail("\"components\" must be an array");
        for (size_t i = 0; i < comps.size(); ++i) {
            PathScope si(ctx, i);
            // Attached in addition to any components copied from the template.
            ReadComponent(*o, comps[i], ctx);
        }
    }
    if (e.contains("children")) {
        PathScope s(ctx, "children");
        const auto& kids = e["children"];
        if (!kids.is_array()) ctx.Fail("\"children\" must be an array");
        for (size_t i = 0; i < kids.size(); ++i) {
            PathScope si(ctx, i);
            BuildEntry(rt, kids[i], o, ctx, out, asTemplate);
        }
    }
    return o;
}

void MarkTemplate(SceneObject& o, bool asTemplate) {
    o.MarkAsTemplate(asTemplate);
    for (SceneNode* c : o.Node().Children()) MarkTemplate(c->Owner(), asTemplate);
}

void FreeTree(BuiltTree& tree) {
    // Nothing has run on these objects; just mark them gone and free them.
    for (auto& o : tree.objects) {
        // Flags are cleared in a pass of their own, so weak references anywhere in the tree read
        // as gone before the first object is freed.
        for (auto& c : o->Components()) c->MarkDead();
        o->MarkDead();
    }
    // Children before parents so node links are torn down safely.
    for (auto it = tree.objects.rbegin(); it != tree.objects.rend(); ++it) it->reset();
    tree.objects.clear();
    tree.roots.clear();
}

}  // namespace

BuiltTree ObjectBuilder::BuildList(Runtime& runtime, const nlohmann::json& entries, LoadContext& ctx, bool asTemplate) {
    BuiltTree tree;
    try {
        if (!entries.is_array()) ctx.Fail("\"objects\" must be an array of object entries");
        for (size_t i = 0; i < entries.size(); ++i) {
            PathScope s(ctx, i);
            BuildEntry(runtime, entries[i], nullptr, ctx, tree, asTemplate);
        }
        // Waits for the last entry, so entry 0 may refer to an id that entry 3 defines.
        ctx.RunDeferred();
    } catch (...) {
        FreeTree(tree);
        throw;
    }
    return tree;
}

BuiltTree ObjectBuilder::BuildOne(Runtime& runtime, const nlohmann::json& entry, LoadContext& ctx, bool asTemplate) {
    BuiltTree tree;
    try {
        BuildEntry(runtime, entry, nullptr, ctx, tree, asTemplate);
        ctx.RunDeferred();
    } catch (...) {
        FreeTree(tree);
        throw;
    }
    return tree;
}

// Copies in two passes: the first creates every object and live component and records source and
// copy in the map, the second copies the fields. A field may point at something later in the tree,
// so no field can be copied until the map is complete.
BuiltTree ObjectBuilder::Clone(Runtime& runtime, const SceneObject& source) {
    BuiltTree tree;
    CopyContext map;
    struct Pending {
        const TypeInfo* info;
        Component* copy;
        const Component* source;
    };
    KeptVector<Pending> pending;
    const TypeRegistry& reg = TypeRegistry::Instance();

    // Every list is made its full size at once: a copy is taken mid-frame
    // (a pool meeting a new peak), where growing lists step by step would
    // allocate several times over.
    size_t objects = 0, components = 0;
    auto count = [&](auto& self, const SceneObject& s) -> void {
        ++objects;
        // Dead components are counted although the copy skips them, so this is an upper bound.
        components += s.Components().size();
        for (const SceneNode* child : s.Node().Children()) self(self, child->Owner());
    };
    count(count, source);
    tree.objects.reserve(objects);
    pending.reserve(components);
    // References can point at objects or components, so both are mapped: 3 objects with 5
    // components reserve 8 pairs.
    map.Reserve(objects + components);

    auto cloneNode = [&](auto& self, const SceneObject& s, SceneObject* parent) -> void {
        auto owned = std::make_unique<SceneObject>(runtime, s.Name());
        SceneObject* o = owned.get();
        tree.objects.push_back(std::move(owned));
        o->ReserveComponents(s.Components().size());
        o->Node().ReserveChildren(s.Node().Children().size());
        o->SetTag(s.Tag());
        o->SetLayer(s.Layer());
        o->SetActive(s.IsActiveSelf());
        o->Node().SetLocalPose(s.Node().LocalPosition(), s.Node().LocalRotation());
        o->Node().SetLocalScale(s.Node().LocalScale());
        if (parent)
            o->Node().SetParent(&parent->Node(), false);
        else
            tree.roots.push_back(o);
        map.Map(&s, o);
        for (const auto& c : s.Components()) {
            if (!c->IsAlive()) continue;
            const TypeInfo* info = reg.FindFor(*c);
            if (!info || !info->createComponent) {
                const Component& unknown = *c;
                throw InvalidOperationException("Cannot copy object '" + s.Name() + "': component type " +
                                                typeid(unknown).name() + " is not registered.");
            }
            std::unique_ptr<Component> nc = info->createComponent();
            // Enabled is handled apart from the registered fields, as in ReadFields, so the field
            // pass would not carry it over.
            nc->SetEnabled(c->Enabled());
            map.Map(c.get(), nc.get());
            // The raw pointer stays valid after the move below, which changes the component's
            // owner but not its address.
            pending.push_back({info, nc.get(), c.get()});
            o->AttachComponent(std::move(nc));
        }
        for (const SceneNode* child : s.Node().Children()) self(self, child->Owner(), o);
    };
    try {
        cloneNode(cloneNode, source, nullptr);
        for (const Pending& p : pending) {
            for (const FieldInfo& f : p.info->fields) f.copy(f.Self(*p.copy), f.Self(*p.source), map);
        }
    } catch (...) {
        FreeTree(tree);
        throw;
    }
    return tree;
}

}  // namespace platform
