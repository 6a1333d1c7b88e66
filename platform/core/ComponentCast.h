#pragma once
// The component as a T, or null: what dynamic_cast<T*> gives, for the
// finds that run every frame (FindComponent and its kin, the UI layout).
//
// dynamic_cast walks the object's class hierarchy comparing type names,
// which for this engine's types share a long common prefix: most of a
// layout pass went there. Whether a type is a T depends on the type alone,
// so the answer is kept per T for the last few dynamic types seen, found
// again by their type_info's address (a type seen through two addresses
// just takes two entries). A T that is a component reached without a
// virtual base is then a static downcast; any other T (an interface) still
// takes a dynamic_cast, but only where the answer is yes.

#include <array>
#include <cstdint>
#include <typeinfo>
#include <type_traits>

#include "platform/core/Component.h"

namespace platform {

namespace detail {

template <class T>
struct ComponentCastCache {
    static constexpr size_t kEntries = 8;
    std::array<const std::type_info*, kEntries> types{};
    std::array<bool, kEntries> isT{};
    uint8_t next = 0;  // the entry replaced when all are taken
};

template <class T>
concept StaticDowncastFromComponent = requires(Component* c) { static_cast<T*>(c); };

}  // namespace detail

template <class T>
T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    using Plain = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<Plain, Component>) {
        return c;
    } else {
        // Per thread, so that nothing is shared between threads that each run a frame.
        thread_local detail::ComponentCastCache<Plain> cache;
        const std::type_info* type = &typeid(*c);
        size_t at = 0;
        while (at < cache.kEntries && cache.types[at] != type) ++at;
        if (at == cache.kEntries) {
            at = cache.next;
            cache.next = static_cast<uint8_t>((cache.next + 1) % cache.kEntries);
            cache.types[at] = type;
            cache.isT[at] = dynamic_cast<Plain*>(c) != nullptr;
        }
        if (!cache.isT[at]) return nullptr;
        if constexpr (detail::StaticDowncastFromComponent<Plain>)
            return static_cast<Plain*>(c);
        else
            return dynamic_cast<Plain*>(c);
    }
}

}  // namespace platform
