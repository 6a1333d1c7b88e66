/*
 * Keeps one process-wide table of described types, found by text name or by C++ type. Registration
 * just stores each description; the next lookup folds base-type fields and methods into derived
 * ones, so the order of registrations does not matter. The name map owns the descriptions and the
 * type map points into it. Two helpers at the end parse a method's text argument or report a
 * missing one.
 */
#include "platform/core/TypeRegistry.h"

#include <algorithm>
#include <charconv>

#include "platform/core/Exceptions.h"
#include "platform/core/Object.h"

namespace platform {

// A function-local static is built on first use, so registrations running during static
// initialization find it ready in whatever order the .cpp files start.
TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& methodName) const {
    for (const MethodInfo& m : methods)
        if (m.name == methodName) return &m;
    return nullptr;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
    // A component's entry carries these two keys beside its fields, so a field of either name
    // would collide with them.
    if (info.kind == TypeKind::Component) {
        for (const FieldInfo& f : info.fields) {
            if (f.name == "type" || f.name == "enabled")
                throw InvalidOperationException("Field name '" + f.name + "' is reserved (" + info.name + ")");
        }
    }
    if (byName_.count(info.name)) throw InvalidOperationException("Type registered twice: " + info.name);
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo* raw = owned.get();
    byType_[raw->type] = raw;
    byName_[raw->name] = std::move(owned);
    // A late registration may be a base of types already merged, so the next lookup merges again;
    // names already present are skipped then.
    finalized_ = false;
    return *raw;
}

// Merges base-type fields and methods into derived types once every static
// registration has run (bases may register after the types deriving from them).
void TypeRegistry::Finalize() const {
    if (finalized_) return;
    finalized_ = true;
    std::vector<TypeInfo*> pending;
    for (auto& [name, info] : byName_)
        if (!info->bases.empty()) pending.push_back(info.get());
    // Bases first: repeat until nothing changes (hierarchies are shallow).
    std::vector<const TypeInfo*> done;
    auto isDone = [&](const TypeInfo* t) { return std::find(done.begin(), done.end(), t) != done.end(); };
    bool progress = true;
    // With C deriving from B and B from A, A has no bases and is complete at once. If C comes
    // first it is passed over, B takes A's fields, and the next pass completes C. A pass that
    // merges nothing ends the loop.
    while (progress && !pending.empty()) {
        progress = false;
        for (auto it = pending.begin(); it != pending.end();) {
            TypeInfo* t = *it;
            bool ready = true;
            for (auto b : t->bases) {
                auto bi = byType_.find(b);
                if (bi == byType_.end()) continue;  // unregistered base: nothing to merge
                if (!bi->second->bases.empty() && !isDone(bi->second)) ready = false;
            }
            if (!ready) {
                ++it;
                continue;
            }
            std::vector<FieldInfo> merged;
            std::vector<MethodInfo> methods;
            for (auto b : t->bases) {
                auto bi = byType_.find(b);
                if (bi == byType_.end()) continue;
                // A name the type declares itself hides the base's. Base fields go in front: base
                // {a, b} and own {b, c} give {a, b, c}. Base methods go behind the own ones.
                for (const FieldInfo& f : bi->second->fields)
                    if (!t->FindField(f.name)) merged.push_back(f);
                for (const MethodInfo& m : bi->second->methods)
                    if (!t->FindMethod(m.name)) methods.push_back(m);
            }
            merged.insert(merged.end(), t->fields.begin(), t->fields.end());
            t->fields = std::move(merged);
            t->methods.insert(t->methods.end(), methods.begin(), methods.end());
            done.push_back(t);
            it = pending.erase(it);
            progress = true;
        }
    }
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    Finalize();
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    Finalize();
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Looks up the object's exact run-time class; an unregistered class gives nullptr even when its
// base is registered.
const TypeInfo* TypeRegistry::FindFor(const Object& object) const { return Find(std::type_index(typeid(object))); }

const std::string& TypeRegistry::NameOf(std::type_index type) const {
    const TypeInfo* info = Find(type);
    if (!info) throw InvalidOperationException(std::string("Type is not registered: ") + type.name());
    return info->name;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    Finalize();
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : byName_) out.push_back(info.get());
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

namespace detail {

int32_t ParseIntArgument(const std::string& argument) {
    int32_t value = 0;
    const char* end = argument.data() + argument.size();
    const auto [ptr, ec] = std::from_chars(argument.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12x" is caught by ptr stopping
    // short of end, and 2147483648 by the range error in ec.
    if (argument.empty() || ec != std::errc() || ptr != end) {
        // Quoted back only when short: the text comes from a file.
        const std::string shown = argument.size() <= 32 ? "'" + argument + "'" : "a long text";
        throw ArgumentException("The argument " + shown + " is not a whole number.");
    }
    return value;
}

void FailMissingArgument(const std::string& method) {
    throw ArgumentException("The method '" + method + "' needs an argument.");
}

}  // namespace detail

}  // namespace platform
