/*
 * Turns a type's Describe calls into a TypeInfo: field shapes, functions that read, write and copy
 * each field, and methods callable by name. The Register templates at the end fill in the type's
 * identity and factory, run Describe through a TypeBuilder, and hand the finished TypeInfo to the
 * registry. The stored functions take a void pointer that must point to a T, which is why fields
 * and methods also carry the cast that makes one from an Object.
 */
#pragma once
// Builds one TypeInfo from a type's static Describe(TypeBuilder<T>&).

#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>

#include "platform/core/Asset.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/FrameMoments.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

// Inclusive limits of a number field, checked when a file sets it.
template <class V>
struct FieldRange {
    V min;
    V max;
};

namespace detail {
// ArgumentException for text that is not a whole number in int32 range.
int32_t ParseIntArgument(const std::string& argument);
[[noreturn]] void FailMissingArgument(const std::string& method);

// "0..10000", "0.001..3600": both limits in the shortest form.
inline std::string RangeText(double min, double max) {
    // Ten significant digits take at most 17 characters per limit, exponent and sign included, so
    // two limits and the dots fit.
    char text[64];
    std::snprintf(text, sizeof text, "%.10g..%.10g", min, max);
    return text;
}
}  // namespace detail

namespace detail {
// Fallback for a type that no specialization below matches: a default FieldShape.
template <class M>
struct ShapeOfType {
    static FieldShape Get() { return {}; }
};
// Picks the shape by exact type, so const and volatile are stripped first. The bool test must
// precede the integral one, because bool is an integral type too. Types matched by pattern, such
// as vectors and references, go to ShapeOfType.
template <class M>
FieldShape ShapeOf() {
    using V = std::remove_cv_t<M>;
    FieldShape s;
    if constexpr (std::is_same_v<V, bool>) {
        s.kind = FieldKind::Bool;
    } else if constexpr (std::is_enum_v<V>) {
        s.kind = FieldKind::Enumeration;
        s.names = EnumNames<V>::List();
    } else if constexpr (std::is_integral_v<V>) {
        s.kind = FieldKind::Integer;
    } else if constexpr (std::is_floating_point_v<V>) {
        s.kind = FieldKind::Number;
    } else if constexpr (std::is_same_v<V, std::string>) {
        s.kind = FieldKind::Text;
    } else if constexpr (std::is_same_v<V, glm::quat>) {
        s.kind = FieldKind::Rotation;
    } else {
        s = ShapeOfType<V>::Get();
    }
    return s;
}
template <int N>
struct ShapeOfType<glm::vec<N, float, glm::defaultp>> {
    static FieldShape Get() {
        FieldShape s;
        s.kind = FieldKind::Vector;
        s.components = N;
        return s;
    }
};
template <class T>
struct ShapeOfType<Ref<T>> {
    static FieldShape Get() {
        FieldShape s;
        s.kind = FieldKind::Reference;
        s.target = typeid(T);
        // A target that is neither an Asset nor exactly SceneObject counts as a component, and
        // that includes interfaces.
        if constexpr (std::is_base_of_v<Asset, T>)
            s.reference = ReferenceKind::Asset;
        else if constexpr (std::is_same_v<T, SceneObject>)
            s.reference = ReferenceKind::Object;
        else
            s.reference = ReferenceKind::Component;
        return s;
    }
};
template <class T, class A>
struct ShapeOfType<std::vector<T, A>> {
    static FieldShape Get() {
        FieldShape s;
        s.kind = FieldKind::List;
        // Nested lists recurse: a vector of vectors of float becomes a List whose element is a
        // List of Number.
        s.element = std::make_shared<const FieldShape>(ShapeOf<T>());
        return s;
    }
};
template <class T, size_t N>
struct ShapeOfType<std::array<T, N>> {
    // An array has the shape of a vector of the same element, so its length N does not appear in
    // the shape.
    static FieldShape Get() { return ShapeOfType<std::vector<T>>::Get(); }
};
}  // namespace detail

// Collects the description of T into a TypeInfo that it only refers to, so that object must
// outlive the builder. Calls return the builder and can be chained.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A field set from files by name.
    template <class M>
    TypeBuilder& Field(const std::string& name, M T::*member) {
        FieldInfo f;
        f.name = name;
        f.shape = detail::ShapeOf<M>();
        f.self = SelfCast();
        // The lambda keeps only the member pointer, so one FieldInfo serves every object of type
        // T.
        f.read = [member](void* self, const nlohmann::json& j, LoadContext& ctx) {
            FieldTraits<M>::Read(static_cast<T*>(self)->*member, j, ctx);
        };
        f.write = [member](const void* self, nlohmann::json& out) {
            FieldTraits<M>::Write(static_cast<const T*>(self)->*member, out);
        };
        f.copy = [member](void* self, const void* source, CopyContext& ctx) {
            FieldTraits<M>::Copy(static_cast<T*>(self)->*member, static_cast<const T*>(source)->*member, ctx);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A number field that files may set only within range (work-driving
    // values: counts, durations, speeds). Floats are read in double first,
    // so a value beyond float fails here instead of overflowing.
    template <class M>
    TypeBuilder& Field(const std::string& name, M T::*member, FieldRange<M> range) {
        static_assert(std::is_arithmetic_v<M> && !std::is_same_v<M, bool>);
        // The plain overload appends the field with its shape, write and copy; only read is then
        // replaced. This relies on the new field being the last in the list.
        Field(name, member);
        info_.fields.back().read = [member, range](void* self, const nlohmann::json& j, LoadContext& ctx) {
            using Wide = std::conditional_t<std::is_floating_point_v<M>, double, M>;
            // Read into a local first, so the member is untouched when the value fails. The
            // negated test also refuses NaN. Integers are read as M itself, without widening.
            Wide v{};
            FieldTraits<Wide>::Read(v, j, ctx);
            if (!(v >= static_cast<Wide>(range.min) && v <= static_cast<Wide>(range.max)))
                ctx.Fail("must be in " + detail::RangeText(static_cast<double>(range.min),
                                                           static_cast<double>(range.max)));
            static_cast<T*>(self)->*member = static_cast<M>(v);
        };
        return *this;
    }

    // The fields (and methods) of a registered base type also belong to T.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        // Only the base's type index is stored; its fields and methods are not copied into this
        // TypeInfo.
        info_.bases.push_back(std::type_index(typeid(B)));
        return *this;
    }

    // A method callable by name (animation events and similar callers).
    // A name registered with and without an argument is one method: a call
    // with an argument goes to the one that takes it.
    TypeBuilder& Method(const std::string& name, void (T::*fn)()) {
        // Sets only the call without an argument, so an overload with one, registered before or
        // after under this name, is kept.
        MethodNamed(name).call = [fn](void* self) { (static_cast<T*>(self)->*fn)(); };
        return *this;
    }

    // A method of one whole-number argument (an index chosen in the file).
    TypeBuilder& Method(const std::string& name, void (T::*fn)(int32_t)) {
        // The text is parsed at each call, so a bad number fails when the method is called, not
        // when it is registered.
        return MethodWithArgument(name, [fn](void* self, const std::string& argument) {
            (static_cast<T*>(self)->*fn)(detail::ParseIntArgument(argument));
        });
    }
    // A method of one text argument.
    TypeBuilder& Method(const std::string& name, void (T::*fn)(const std::string&)) {
        return MethodWithArgument(name, [fn](void* self, const std::string& argument) {
            (static_cast<T*>(self)->*fn)(argument);
        });
    }

    // Returns a function that turns an Object pointer into a T pointer, or null when T is not an
    // Object. The typed cast is needed because with several bases the Object part may not sit at
    // the start of T; passing its address on as a T would then reach the wrong memory.
    static constexpr void* (*SelfCast())(Object*) {
        if constexpr (std::is_base_of_v<Object, T>)
            return [](Object* o) -> void* { return static_cast<T*>(o); };
        else
            return nullptr;
    }

private:
    TypeBuilder& MethodWithArgument(const std::string& name,
                                    std::function<void(void*, const std::string&)> callWithArgument) {
        MethodNamed(name).callWithArgument = std::move(callWithArgument);
        return *this;
    }
    // Finds the method of this name or appends one. The reference is good only until the next
    // append, so callers use it at once.
    MethodInfo& MethodNamed(const std::string& name) {
        for (MethodInfo& m : info_.methods)
            if (m.name == name) return m;
        MethodInfo m;
        m.name = name;
        m.self = SelfCast();
        // The default for a method registered only with an argument: calling it without one fails
        // with its name. Registering the plain overload replaces this.
        m.call = [name](void*) { detail::FailMissingArgument(name); };
        info_.methods.push_back(std::move(m));
        return info_.methods.back();
    }

    TypeInfo& info_;
};

namespace detail {
// True when T::Describe accepts a TypeBuilder<T>&. A Describe inherited from a base that takes the
// base's own builder does not match, so such a type counts as having none.
template <class T, class = void>
struct HasDescribe : std::false_type {};
template <class T>
struct HasDescribe<T, std::void_t<decltype(T::Describe(std::declval<TypeBuilder<T>&>()))>> : std::true_type {};

template <class T>
void Describe(TypeInfo& info) {
    // A type without Describe is still registered, with no fields or methods from here.
    if constexpr (HasDescribe<T>::value) {
        TypeBuilder<T> b(info);
        T::Describe(b);
    }
}
}  // namespace detail

template <class T>
bool TypeRegistry::RegisterComponent(const std::string& name) {
    TypeInfo info;
    info.name = name;
    info.type = typeid(T);
    info.kind = TypeKind::Component;
    info.frameMoments = FrameMomentsOf<T>();
    // An abstract type gets no factory but can still be registered, so derived types can name it
    // as a base and isInstance can test for it.
    if constexpr (!std::is_abstract_v<T>) info.createComponent = [] { return std::unique_ptr<Component>(new T()); };
    info.isInstance = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
    detail::Describe<T>(info);
    // Describe must have finished by now, as the TypeInfo is moved away here.
    Instance().Add(std::move(info));
    return true;
}

template <class T>
bool TypeRegistry::RegisterAsset(const std::string& name) {
    TypeInfo info;
    info.name = name;
    info.type = typeid(T);
    info.kind = TypeKind::Asset;
    if constexpr (!std::is_abstract_v<T>) info.createAsset = [] { return std::unique_ptr<Asset>(new T()); };
    info.isInstance = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
    detail::Describe<T>(info);
    Instance().Add(std::move(info));
    return true;
}

// A record has no factory, isInstance test or frame moments. If T is not an Object, the self cast
// of its fields is null.
template <class T>
bool TypeRegistry::RegisterRecord(const std::string& name) {
    TypeInfo info;
    info.name = name;
    info.type = typeid(T);
    info.kind = TypeKind::Record;
    detail::Describe<T>(info);
    Instance().Add(std::move(info));
    return true;
}

}  // namespace platform
