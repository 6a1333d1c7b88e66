/*
 * Gives each supported C++ field type three static operations, Read, Write and Copy, picked at
 * compile time by template specialisation. Containers call the traits of their element type, so a
 * list of records or references works by nesting, and a class without a specialisation goes to the
 * type-erased record functions in detail. Read checks the kind of JSON value before converting it
 * and reports trouble through the LoadContext. A reference to a scene object finishes later,
 * through ctx.Defer, so its field must stay at the same address until the deferred calls have run.
 */
#pragma once
// How one field type is read from JSON, written to JSON and copied between
// objects. Specialise FieldTraits<T> for new field types.

#include <array>
#include <cstdint>
#include <limits>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/JsonFile.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Ref.h"

namespace platform {

class SceneObject;
class Asset;

const char* JsonTypeName(const nlohmann::json& j);


namespace detail {
[[noreturn]] void FailType(LoadContext& ctx, const char* expected, const nlohmann::json& got);
// A JSON number as T, refused when it is beyond T's finite range.
template <class T>
T ReadFloat(const nlohmann::json& j, LoadContext& ctx) {
    const double v = j.get<double>();
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused along with infinity. It comes before the cast because converting a double beyond
    // float's range is undefined: 1e39 is refused for a float, whose largest value is about
    // 3.4e38.
    if (!(v >= -static_cast<double>(std::numeric_limits<T>::max()) &&
          v <= static_cast<double>(std::numeric_limits<T>::max())))
        ctx.Fail("number " + JsonPreview(j) + " is out of range");
    return static_cast<T>(v);
}
// Records (plain structs) are read through their registration.
void ReadRecord(std::type_index type, void* self, const nlohmann::json& j, LoadContext& ctx);
void WriteRecord(std::type_index type, const void* self, nlohmann::json& out);
bool CopyRecord(std::type_index type, void* self, const void* source, CopyContext& ctx);
// A {"ref"}, {"asset"} or {"template"} value, checked and reduced to its names
// (so a deferred resolution keeps no part of the file's JSON).
struct ReferenceSpec {
    enum class Kind { Object, Asset, Template } kind = Kind::Object;
    std::string name;       // object id, asset name or template path
    std::string component;  // registered component type; empty: by field type
};
ReferenceSpec ReadReference(const nlohmann::json& j, LoadContext& ctx);
// Resolves a reference to an engine object. Component references name a
// registered type or pick the first component accepted by accepts().
Object* ResolveReference(const ReferenceSpec& r, LoadContext& ctx, const std::string& path,
                         bool wantsSceneObject, const std::function<bool(const Object*)>& accepts);
}  // namespace detail

// Plain records registered with PLATFORM_REGISTER_RECORD use the primary
// template; every other field type has a specialisation below.
template <class T, class Enable = void>
struct FieldTraits {
    static_assert(std::is_class_v<T>, "no FieldTraits for this field type");
    static void Read(T& out, const nlohmann::json& j, LoadContext& ctx) {
        detail::ReadRecord(typeid(T), &out, j, ctx);
    }
    static void Write(const T& v, nlohmann::json& out) { detail::WriteRecord(typeid(T), &v, out); }
    static void Copy(T& dst, const T& src, CopyContext& ctx) {
        // When CopyRecord returns false, plain assignment takes over. The if constexpr lets types
        // that cannot be assigned still compile; for those, dst then stays as it was.
        if (!detail::CopyRecord(typeid(T), &dst, &src, ctx)) {
            if constexpr (std::is_copy_assignable_v<T>) dst = src;
        }
    }
};

// bool counts as an integral type, so it has its own specialisation and the integer one excludes
// it. The numbers 0 and 1 are refused here.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_same_v<T, bool>>> {
    static void Read(T& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_boolean()) detail::FailType(ctx, "a boolean", j);
        out = j.get<bool>();
    }
    static void Write(const T& v, nlohmann::json& out) { out = v; }
    static void Copy(T& dst, const T& src, CopyContext&) { dst = src; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(T& out, const nlohmann::json& j, LoadContext& ctx) {
        // True for signed and unsigned integers alike, but not for 3.0, which the library stores
        // as floating point and which ends at FailType below.
        if (j.is_number_integer()) {
            if (j.is_number_unsigned()) {
                const auto v = j.get<uint64_t>();
                // Compared at 64 bits before narrowing, so that the cast cannot wrap: for uint8_t,
                // 300 is refused instead of becoming 44.
                if (v > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                    ctx.Fail("integer " + JsonPreview(j) + " is out of range");
                out = static_cast<T>(v);
            } else {
                const auto v = j.get<int64_t>();
                // For an unsigned T the minimum is 0, so -1 is refused. A signed JSON number made
                // in code can also be positive, hence the upper test, which compares as unsigned
                // because the maximum of uint64_t does not fit in int64_t.
                if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                    (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
                    ctx.Fail("integer " + JsonPreview(j) + " is out of range");
                out = static_cast<T>(v);
            }
            return;
        }
        detail::FailType(ctx, "an integer", j);
    }
    static void Write(const T& v, nlohmann::json& out) { out = v; }
    static void Copy(T& dst, const T& src, CopyContext&) { dst = src; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(T& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_number()) detail::FailType(ctx, "a number", j);
        out = detail::ReadFloat<T>(j, ctx);
    }
    static void Write(const T& v, nlohmann::json& out) { out = v; }
    static void Copy(T& dst, const T& src, CopyContext&) { dst = src; }
};

template <>
struct FieldTraits<std::string> {
    static void Read(std::string& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_string()) detail::FailType(ctx, "a string", j);
        out = j.get<std::string>();
    }
    static void Write(const std::string& v, nlohmann::json& out) { out = v; }
    static void Copy(std::string& dst, const std::string& src, CopyContext&) { dst = src; }
};

// Enumerations are written as their underlying integer.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    using U = std::underlying_type_t<T>;
    static void Read(T& out, const nlohmann::json& j, LoadContext& ctx) {
        U v{};
        // The underlying type's reader does the kind and range checks. The range is that of U, not
        // of the listed enumerators: with uint8_t, 255 passes and 256 does not.
        FieldTraits<U>::Read(v, j, ctx);
        out = static_cast<T>(v);
    }
    static void Write(const T& v, nlohmann::json& out) { out = static_cast<U>(v); }
    static void Copy(T& dst, const T& src, CopyContext&) { dst = src; }
};

template <int N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static void Read(V& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array() || j.size() != static_cast<size_t>(N) ) {
            ctx.Fail("expected an array of " + std::to_string(N) + " numbers, got " + JsonPreview(j));
        }
        for (int i = 0; i < N; ++i) {
            if (!j[i].is_number()) ctx.Fail("expected an array of numbers, got " + JsonPreview(j));
            out[i] = detail::ReadFloat<float>(j[i], ctx);
        }
    }
    static void Write(const V& v, nlohmann::json& out) {
        out = nlohmann::json::array();
        for (int i = 0; i < N; ++i) out.push_back(v[i]);
    }
    static void Copy(V& dst, const V& src, CopyContext&) { dst = src; }
};

// Rotations: [x, y, z] Euler degrees or [x, y, z, w] quaternion.
template <>
struct FieldTraits<glm::quat> {
    static void Read(glm::quat& out, const nlohmann::json& j, LoadContext& ctx);
    // w goes last, to match the four-number form that Read takes, so no rotation is written as [0,
    // 0, 0, 1].
    static void Write(const glm::quat& v, nlohmann::json& out) { out = {v.x, v.y, v.z, v.w}; }
    static void Copy(glm::quat& dst, const glm::quat& src, CopyContext&) { dst = src; }
};

// Lists of any allocator (kept blocks for lists every copy of a model has).
template <class T, class A>
struct FieldTraits<std::vector<T, A>> {
    static void Read(std::vector<T, A>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) detail::FailType(ctx, "an array", j);
        out.clear();
        // Sized once, before the loop: a reference inside an element may keep a pointer to itself
        // for later, and growing the list during the reads would move the elements and leave that
        // pointer dangling. With the clear before it, each element starts as a new value and not
        // as what the list held.
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            PathScope s(ctx, i);
            FieldTraits<T>::Read(out[i], j[i], ctx);
        }
    }
    static void Write(const std::vector<T, A>& v, nlohmann::json& out) {
        out = nlohmann::json::array();
        for (const auto& e : v) {
            nlohmann::json je;
            FieldTraits<T>::Write(e, je);
            out.push_back(std::move(je));
        }
    }
    static void Copy(std::vector<T, A>& dst, const std::vector<T, A>& src, CopyContext& ctx) {
        // dst and src must be different lists, since clearing dst would otherwise empty src too.
        // The elements are copied one by one, not by assigning the list, so that references inside
        // them can be pointed at their copies.
        dst.clear();
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) FieldTraits<T>::Copy(dst[i], src[i], ctx);
    }
};

// Flags packed by the standard library: read and written element by element.
template <>
struct FieldTraits<std::vector<bool>> {
    static void Read(std::vector<bool>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) detail::FailType(ctx, "an array", j);
        out.assign(j.size(), false);
        for (size_t i = 0; i < j.size(); ++i) {
            PathScope s(ctx, i);
            // out[i] yields a proxy object and not a bool&, so the value is read into a local
            // first.
            bool value = false;
            FieldTraits<bool>::Read(value, j[i], ctx);
            out[i] = value;
        }
    }
    static void Write(const std::vector<bool>& v, nlohmann::json& out) {
        out = nlohmann::json::array();
        for (bool e : v) out.push_back(e);
    }
    static void Copy(std::vector<bool>& dst, const std::vector<bool>& src, CopyContext&) { dst = src; }
};

template <class T, size_t N>
struct FieldTraits<std::array<T, N>> {
    static void Read(std::array<T, N>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array() || j.size() != N) ctx.Fail("expected an array of " + std::to_string(N) + " values");
        for (size_t i = 0; i < N; ++i) {
            PathScope s(ctx, i);
            FieldTraits<T>::Read(out[i], j[i], ctx);
        }
    }
    static void Write(const std::array<T, N>& v, nlohmann::json& out) {
        out = nlohmann::json::array();
        for (const auto& e : v) {
            nlohmann::json je;
            FieldTraits<T>::Write(e, je);
            out.push_back(std::move(je));
        }
    }
    static void Copy(std::array<T, N>& dst, const std::array<T, N>& src, CopyContext& ctx) {
        // Copied through the element traits for the same reason as a list: assigning the whole
        // array would leave references pointing at the source's objects.
        for (size_t i = 0; i < N; ++i) FieldTraits<T>::Copy(dst[i], src[i], ctx);
    }
};

// References to scene objects, components (or interfaces they implement),
// data assets and templates:
//   {"ref": "id"}  {"ref": "id", "component": "Type"}  {"asset": "Name"}
//   {"template": "templates/X.json"}  {"template": "...", "component": "Type"}
//   null
template <class T>
struct FieldTraits<Ref<T>> {
    static void Read(Ref<T>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_object()) detail::FailType(ctx, "a reference object or null", j);
        detail::ReferenceSpec spec = detail::ReadReference(j, ctx);
        // An object reference waits because its target belongs to the tree that is still being
        // loaded. The kind is looked at before the lambda is made, as spec is moved into it.
        const bool deferred = spec.kind == detail::ReferenceSpec::Kind::Object;
        // Taken now, because ctx may stand at another place in the file by the time a deferred
        // call runs, and an error should still name this field.
        const std::string path = ctx.Path();
        Ref<T>* target = &out;
        // The lambda owns its spec and path but only points at the field and at ctx, so both must
        // still be there when it runs.
        auto resolve = [target, spec = std::move(spec), &ctx, path]() {
            Object* o = detail::ResolveReference(
                spec, ctx, path, std::is_same_v<T, SceneObject>,
                [](const Object* obj) { return dynamic_cast<const T*>(obj) != nullptr; });
            *target = Ref<T>::FromObject(o);
            // An object was found but did not convert to T. When o is null, the field is left
            // empty and nothing is reported here.
            if (o && !*target) ctx.FailAt(path, "referenced object is not of the field's type");
        };
        // Assets and templates are outside the file's tree: resolve now.
        if (deferred)
            ctx.Defer(resolve);
        else
            resolve();
    }
    // The target is not stored: whatever the field holds is written as null, which Read turns into
    // an empty reference.
    static void Write(const Ref<T>&, nlohmann::json& out) { out = nullptr; }
    static void Copy(Ref<T>& dst, const Ref<T>& src, CopyContext& ctx) {
        // T may be an interface that does not derive from Object, so a dynamic cast across the
        // hierarchy gets the pointer that ctx is asked about.
        Object* srcObj = src ? dynamic_cast<Object*>(src.Get()) : nullptr;
        if (srcObj) {
            // A target that has a counterpart in this copy is replaced by it, so copied objects
            // refer to each other and not to the originals. Any other target is shared with the
            // source by the assignment below, and an empty reference stays empty.
            if (Object* mapped = ctx.Find(srcObj)) {
                dst = Ref<T>::FromObject(mapped);
                return;
            }
        }
        dst = src;
    }
};

}  // namespace platform
