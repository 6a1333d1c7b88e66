/*
 * Moves registered fields between JSON and memory, copies them between instances, and turns JSON
 * references into objects. The record functions look a type up in TypeRegistry and leave the work
 * to each field's own read, write or copy. References take two steps: ReadReference checks the
 * JSON and keeps a kind and names, and ResolveReference finds the target and, if needed, a
 * component on it. Loading errors go through LoadContext, whose Fail and FailAt must not return,
 * since the code after them relies on what was just checked.
 */
#include "platform/core/FieldTraits.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

// Wording for error messages. The parser stores 5 as unsigned and -5 as signed, so both are called
// an integer, while 5.0 is a number.
const char* JsonTypeName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "an integer";
        case nlohmann::json::value_t::number_float: return "a number";
        default: return "an unsupported value";
    }
}

void FieldTraits<glm::quat>::Read(glm::quat& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        ctx.Fail("expected [x, y, z] degrees or [x, y, z, w], got " + JsonPreview(j));
    float v[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) ctx.Fail("expected numbers, got " + JsonPreview(j));
        v[i] = detail::ReadFloat<float>(j[i], ctx);
    }
    if (j.size() == 4) {
        // The file has w last, but glm::quat takes it first. Normalizing lets rounded values in
        // the file still give a unit rotation.
        out = glm::normalize(glm::quat(v[3], v[0], v[1], v[2]));
    } else {
        // The product applies right to left: a vector is turned about Z, then X, then Y. [90, 90,
        // 0] takes +Z to -Y, which the Y turn leaves alone; with Y before X it would end at +X.
        const glm::vec3 r = glm::radians(glm::vec3(v[0], v[1], v[2]));
        out = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
              glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    }
}

namespace detail {

void FailType(LoadContext& ctx, const char* expected, const nlohmann::json& got) {
    ctx.Fail(std::string("expected ") + expected + ", got " + JsonTypeName(got));
}

void ReadRecord(std::type_index type, void* self, const nlohmann::json& j, LoadContext& ctx) {
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    if (!info) ctx.Fail(std::string("field type is not registered (") + type.name() + ")");
    if (!j.is_object()) FailType(ctx, "an object", j);
    // Only keys present in the JSON are read, so fields left out keep the value self already had.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = info->FindField(it.key());
        // Opened before the check below, so that an unknown key is reported at its own path.
        PathScope s(ctx, it.key());
        if (!f) ctx.Fail("unknown field '" + it.key() + "' of " + info->name);
        f->read(self, it.value(), ctx);
    }
}

void WriteRecord(std::type_index type, const void* self, nlohmann::json& out) {
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    // There is no LoadContext here to report through, so the error is thrown directly.
    if (!info) throw ArgumentException(std::string("Record type is not registered: ") + type.name());
    out = nlohmann::json::object();
    for (const FieldInfo& f : info->fields) {
        nlohmann::json v;
        f.write(self, v);
        out[f.name] = std::move(v);
    }
}

bool CopyRecord(std::type_index type, void* self, const void* source, CopyContext& ctx) {
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    if (!info) return false;
    for (const FieldInfo& f : info->fields) f.copy(self, source, ctx);
    return true;
}

namespace {
// Gives the first match in component order: by type when a name is given, otherwise the first one
// the field accepts. Finding none is a failure, not a null result.
Component* FindComponent(SceneObject& o, const std::string& typeName, LoadContext& ctx,
                         const std::function<bool(const Object*)>& accepts) {
    if (!typeName.empty()) {
        const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
        if (!info || info->kind != TypeKind::Component) ctx.Fail("unknown component type '" + typeName + "'");
        for (auto& c : o.Components())
            if (info->isInstance(c.get())) return c.get();
        ctx.Fail("object '" + o.Name() + "' has no component " + typeName);
    }
    for (auto& c : o.Components())
        if (accepts(c.get())) return c.get();
    ctx.Fail("object '" + o.Name() + "' has no component of the field's type");
}
}  // namespace

ReferenceSpec ReadReference(const nlohmann::json& j, LoadContext& ctx) {
    ReferenceSpec r;
    if (j.contains("component")) {
        if (!j["component"].is_string()) ctx.Fail("\"component\" must be a type name");
        r.component = j["component"].get<std::string>();
    }
    // A misspelt key is an error rather than silently ignored. j must be an object, since only
    // objects have keys.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "ref" && k != "asset" && k != "template" && k != "component")
            ctx.Fail("unknown reference key '" + k + "'");
    }
    auto name = [&](const char* key, ReferenceSpec::Kind kind, const char* what) {
        if (!j[key].is_string()) ctx.Fail(std::string("\"") + key + "\" must be " + what);
        r.kind = kind;
        r.name = j[key].get<std::string>();
    };
    if (j.contains("ref"))
        name("ref", ReferenceSpec::Kind::Object, "an object id");
    else if (j.contains("asset"))
        name("asset", ReferenceSpec::Kind::Asset, "an asset name");
    else if (j.contains("template"))
        name("template", ReferenceSpec::Kind::Template, "a path");
    else
        ctx.Fail("a reference needs \"ref\", \"asset\" or \"template\"");
    return r;
}

Object* ResolveReference(const ReferenceSpec& r, LoadContext& ctx, const std::string& path,
                         bool wantsSceneObject, const std::function<bool(const Object*)>& accepts) {
    // Declared to return Object* so that the cases below can write "return fail(...)", though
    // FailAt does not come back.
    auto fail = [&](const std::string& problem) -> Object* { ctx.FailAt(path, problem); };
    SceneObject* target = nullptr;
    switch (r.kind) {
        case ReferenceSpec::Kind::Object:
            target = ctx.FindObject(r.name);
            if (!target) return fail("dangling reference: no object with id '" + r.name + "'");
            break;
        case ReferenceSpec::Kind::Asset: {
            Asset* a;
            try {
                a = ctx.LoadAsset(r.name);
            } catch (const DataFileError& e) {
                // An error already placed in the file being loaded goes on as it is. One from
                // another file is wrapped, so the message names both this reference and the broken
                // asset.
                if (e.File() == ctx.File()) throw;
                return fail("asset '" + r.name + "' failed to load: " + e.what());
            }
            if (!accepts(a)) return fail("asset '" + r.name + "' is not of the field's type");
            return a;
        }
        case ReferenceSpec::Kind::Template:
            try {
                target = ctx.LoadTemplate(r.name);
            } catch (const DataFileError& e) {
                return fail("template '" + r.name + "' failed to load: " + e.what());
            }
            break;
    }
    // The object itself is the answer only when no component is named and the field takes it. For
    // a field of a component type, {"ref": "door"} goes on to search that object's components.
    if (r.component.empty() && (wantsSceneObject || accepts(target))) return target;
    // Component lookup errors are reported at the reference's path.
    try {
        return FindComponent(*target, r.component, ctx, accepts);
    } catch (const DataFileError& e) {
        // Only the problem text is passed on, as e.what() would put a second file and path inside
        // the message.
        return fail(e.Problem());
    }
}

}  // namespace detail
}  // namespace platform
