#pragma once
// Process-wide service registry. Every service type T has one single slot
// (SingletonPovider<T>) and one list (ObjectsPovider<T>); both are per-type
// statics, so lookups are a load and a liveness check, with no map and no
// allocation. Registrations outlive scene loads. Nothing registered dangles
// (see Binding): engine objects and tracked plain objects are held weakly by
// pointer (a component whose scene was unloaded reads as null), a
// std::shared_ptr is kept, a std::weak_ptr is watched.

#include <iterator>
#include <memory>
#include <ranges>
#include <type_traits>
#include <vector>

#include "Engine/DI/Binding.h"
#include "Engine/DI/ObjectsPovider.h"
#include "Engine/DI/SingletonPovider.h"
#include "platform/core/Exceptions.h"

namespace Engine::DI {

namespace detail {
// Null pointers, empty references and destroyed engine objects are all null.
template <class E>
bool IsNullEntry(const E& e) {
    return e == nullptr;
}
}  // namespace detail

class DIContainer {
public:
    // ---- single slot -------------------------------------------------

    // Replaces the single of T. A null (or destroyed) value is refused and the
    // slot keeps its object.
    template <class T>
    static void RegisterAsSingle(Binding<T> value) {
        if (value == nullptr) throw platform::NullReferenceException("eventObject has a null value!...");
        SingletonPovider<T>::value = std::move(value);
    }
    template <class T, class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    static void RegisterAsSingle(U* value) {
        RegisterAsSingle<T>(Binding<T>(value));
    }
    template <class T, class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    static void RegisterAsSingle(std::shared_ptr<U> value) {
        RegisterAsSingle<T>(Binding<T>(std::move(value)));
    }
    template <class T, class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    static void RegisterAsSingle(const std::weak_ptr<U>& value) {
        RegisterAsSingle<T>(Binding<T>(value));
    }

    // The single of T, or null (nothing registered, reset, or destroyed).
    template <class T>
    static T* GetAsSingle() {
        return SingletonPovider<T>::value.Get();
    }
    // The same as a binding, for consumers that keep it.
    template <class T>
    static const Binding<T>& GetBindingAsSingle() {
        return SingletonPovider<T>::value;
    }
    template <class T>
    static void ResetSingleton() {
        SingletonPovider<T>::value = nullptr;
    }

    // ---- list --------------------------------------------------------

    // Appends value unless that same object is already listed. Entries whose
    // engine object was destroyed are dropped at this point, so reloads do
    // not grow the list.
    template <class T>
    static void Register(Binding<T> value) {
        const auto& current = ObjectsPovider<T>::Values;
        if (current)
            for (const auto& e : *current)
                if (e.SameAs(value)) return;
        auto next = std::make_shared<std::vector<Binding<T>>>();
        if (current) {
            next->reserve(current->size() + 1);
            for (const auto& e : *current)
                if (!e.IsDestroyed()) next->push_back(e);
        }
        next->push_back(std::move(value));
        ObjectsPovider<T>::Values = std::move(next);
    }
    template <class T, class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    static void Register(U* value) {
        Register<T>(Binding<T>(value));
    }
    template <class T, class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    static void Register(std::shared_ptr<U> value) {
        Register<T>(Binding<T>(std::move(value)));
    }
    template <class T, class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    static void Register(const std::weak_ptr<U>& value) {
        Register<T>(Binding<T>(value));
    }

    // Appends every element in order, without the duplicate check.
    template <class T, std::ranges::input_range R>
    static void RegisterRange(const R* collection) {
        if (!collection) throw platform::ArgumentNullException("");
        auto next = std::make_shared<std::vector<Binding<T>>>();
        if (const auto& current = ObjectsPovider<T>::Values) *next = *current;
        for (const auto& e : *collection) next->push_back(Binding<T>(e));
        ObjectsPovider<T>::Values = std::move(next);
    }
    template <class T, std::ranges::input_range R>
    static void RegisterRange(const R& collection) {
        RegisterRange<T>(&collection);
    }

    // The list of T as it is now; later registrations do not change it.
    // Constant time and allocation-free (the list is copy-on-write).
    template <class T>
    static BindingSnapshot<T> Bind() {
        return BindingSnapshot<T>(ObjectsPovider<T>::Values);
    }
    template <class T>
    static void Clear() {
        ObjectsPovider<T>::Values = nullptr;
    }

    // ---- picking one out of a sequence ------------------------------

    // An indexable list: its first entry that is not null (destroyed counts as
    // null); null when it is empty or all null.
    template <std::ranges::random_access_range R>
        requires std::ranges::sized_range<R>
    static std::ranges::range_value_t<R> AsSingleton(const R& source) {
        using E = std::ranges::range_value_t<R>;
        const auto n = std::ranges::size(source);
        auto it = std::ranges::begin(source);
        for (decltype(std::ranges::size(source)) i = 0; i < n; ++i) {
            const auto& e = it[i];
            if (!detail::IsNullEntry(e)) return e;
        }
        return E{};
    }
    // Any other sequence: only its first element counts.
    template <std::ranges::input_range R>
        requires(!(std::ranges::random_access_range<R> && std::ranges::sized_range<R>))
    static std::ranges::range_value_t<R> AsSingleton(R&& source) {
        using E = std::ranges::range_value_t<R>;
        auto it = std::ranges::begin(source);
        if (it == std::ranges::end(source)) return E{};
        E first = *it;
        if (detail::IsNullEntry(first)) return E{};
        return first;
    }
    // A missing sequence is an argument error.
    template <std::ranges::input_range R>
    static std::ranges::range_value_t<R> AsSingleton(const R* source) {
        if (!source) throw platform::ArgumentNullException("");
        return AsSingleton(*source);
    }
};

}  // namespace Engine::DI
