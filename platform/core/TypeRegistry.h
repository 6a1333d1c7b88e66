#pragma once
// Per-type registration of the fields that scene, template, asset and record
// files set by name. A type lists its fields in a static Describe function
// next to its declaration, and its .cpp registers it under its text name:
//
//   class Spinner : public platform::Behaviour {
//   public:
//       static void Describe(platform::TypeBuilder<Spinner>& t) {
//           t.Field("speed", &Spinner::speed_);
//       }
//   private:
//       float speed_ = 90.0f;  // degrees per second
//   };
//   PLATFORM_REGISTER_COMPONENT(Spinner, "Demo.Spinner")
//
// Text names come only from this registration, never from compiler names.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/FieldShape.h"

namespace platform {

class Component;
class Asset;
class Object;
class LoadContext;
class CopyContext;

enum class TypeKind { Component, Asset, Record };

// Field accessors take the object as a pointer to the type that declared the
// field; for engine objects use Self() to get it from an Object.
struct FieldInfo {
    std::string name;
    FieldShape shape;
    // Object -> declaring type (engine objects); null for plain records.
    void* (*self)(Object*) = nullptr;
    void* Self(Object& o) const { return self ? self(&o) : &o; }
    const void* Self(const Object& o) const { return self ? self(const_cast<Object*>(&o)) : &o; }
    std::function<void(void* self, const nlohmann::json& value, LoadContext& ctx)> read;
    std::function<void(const void* self, nlohmann::json& out)> write;
    std::function<void(void* self, const void* source, CopyContext& ctx)> copy;
};

struct MethodInfo {
    std::string name;
    void* (*self)(Object*) = nullptr;
    std::function<void(void* self)> call;
    // Set for methods of one argument: the argument as written in the file
    // (a whole number or a text); a method of one argument called without
    // one, or one of none called with one, is an ArgumentException.
    std::function<void(void* self, const std::string& argument)> callWithArgument;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    TypeKind kind = TypeKind::Record;
    std::vector<FieldInfo> fields;  // own fields, then merged base fields at lookup
    std::vector<MethodInfo> methods;
    std::vector<std::type_index> bases;
    // Components: the per-frame moments the type overrides (FrameMoments.h).
    uint8_t frameMoments = kAllFrameMoments;
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::unique_ptr<Asset>()> createAsset;
    // True when the object is of this type (or derives from it).
    std::function<bool(const Object*)> isInstance;

    const FieldInfo* FindField(const std::string& fieldName) const;
    const MethodInfo* FindMethod(const std::string& methodName) const;
};

template <class T>
class TypeBuilder;

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    template <class T>
    static bool RegisterComponent(const std::string& name);
    template <class T>
    static bool RegisterAsset(const std::string& name);
    template <class T>
    static bool RegisterRecord(const std::string& name);

    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    // Most derived registered type of an object; nullptr when unregistered.
    const TypeInfo* FindFor(const Object& object) const;
    // Registered text name of T; throws when T is not registered.
    template <class T>
    static const std::string& NameOf() {
        return Instance().NameOf(std::type_index(typeid(T)));
    }
    const std::string& NameOf(std::type_index type) const;
    std::vector<const TypeInfo*> All() const;

private:
    TypeInfo& Add(TypeInfo info);
    void Finalize() const;

    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    mutable bool finalized_ = false;
    template <class T>
    friend class TypeBuilder;
};

}  // namespace platform

#include "platform/core/TypeBuilder.h"

#define PLATFORM_DETAIL_CONCAT2(a, b) a##b
#define PLATFORM_DETAIL_CONCAT(a, b) PLATFORM_DETAIL_CONCAT2(a, b)

// Use once per type, at namespace scope in the type's .cpp.
#define PLATFORM_REGISTER_COMPONENT(Type, Name)                                              \
    namespace {                                                                             \
    [[maybe_unused]] const bool PLATFORM_DETAIL_CONCAT(s_registered_, __LINE__) =          \
        ::platform::TypeRegistry::RegisterComponent<Type>(Name);                            \
    }
#define PLATFORM_REGISTER_ASSET(Type, Name)                                                  \
    namespace {                                                                             \
    [[maybe_unused]] const bool PLATFORM_DETAIL_CONCAT(s_registered_, __LINE__) =          \
        ::platform::TypeRegistry::RegisterAsset<Type>(Name);                                \
    }
#define PLATFORM_REGISTER_RECORD(Type, Name)                                                 \
    namespace {                                                                             \
    [[maybe_unused]] const bool PLATFORM_DETAIL_CONCAT(s_registered_, __LINE__) =          \
        ::platform::TypeRegistry::RegisterRecord<Type>(Name);                               \
    }
