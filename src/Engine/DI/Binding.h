#pragma once
// A reference held by the container and the event channels; it never
// dangles. Engine objects (components, data assets) and plain objects that
// derive from TrackedObject are held weakly by pointer, so a destroyed one
// reads as null. Other plain objects are bound through the smart pointer
// that owns them: a std::shared_ptr keeps the object alive (value records
// registered as a copy), a std::weak_ptr watches it. A raw pointer to an
// untracked plain object is refused: nothing would tell when it is gone.

#include <cstddef>
#include <memory>
#include <type_traits>

#include "Engine/DI/TrackedObject.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace Engine::DI {

template <class T>
class Binding {
public:
    Binding() = default;
    Binding(std::nullptr_t) {}

    // Engine objects and tracked plain objects by pointer; any other
    // object: argument error.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Binding(U* object) : ptr_(object) {
        if (!object) return;
        if constexpr (std::is_base_of_v<platform::Object, U>) {
            life_ = static_cast<const platform::Object*>(object)->Life();
        } else if constexpr (std::is_base_of_v<TrackedObject, U>) {
            life_ = static_cast<const TrackedObject*>(object)->Life();
        } else if constexpr (std::is_polymorphic_v<U>) {
            if (auto* o = dynamic_cast<const platform::Object*>(object))
                life_ = o->Life();
            else if (auto* t = dynamic_cast<const TrackedObject*>(object))
                life_ = t->Life();
        }
        if (!life_)
            throw platform::ArgumentException(
                "A plain object is bound by pointer only when it derives from TrackedObject; bind it through its "
                "std::shared_ptr or std::weak_ptr.");
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Binding(const platform::Ref<U>& ref) : life_(ref.LifeRef()), ptr_(ref.Raw()) {}
    // Shared plain object, kept alive by the binding.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Binding(std::shared_ptr<U> owned) : ptr_(owned.get()), owned_(std::move(owned)) {}
    // Shared plain object, watched: null once its last owner lets go.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Binding(const std::weak_ptr<U>& watched) {
        if (auto p = watched.lock()) {
            ptr_ = p.get();
            watch_ = watched;
            watched_ = true;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Binding(const Binding<U>& other)
        : life_(other.LifeRef()), ptr_(other.Raw()), owned_(other.Owned()), watch_(other.Watch()),
          watched_(other.Watched()) {}

    // Whether a pointer can be bound as it is (an engine or tracked object).
    template <class U>
    static bool Trackable(const U* object) {
        if constexpr (std::is_base_of_v<platform::Object, U> || std::is_base_of_v<TrackedObject, U>)
            return object != nullptr;
        else if constexpr (std::is_polymorphic_v<U>)
            return dynamic_cast<const platform::Object*>(object) || dynamic_cast<const TrackedObject*>(object);
        else
            return false;
    }

    // Null when nothing is bound or the bound object is gone.
    T* Get() const { return IsAlive() ? ptr_ : nullptr; }
    bool IsAlive() const { return ptr_ && (!life_ || life_->alive) && (!watched_ || !watch_.expired()); }
    // Like Get(), and keeps a watched object alive for as long as keep is
    // held (a listener that drops its last owner while being called).
    T* Lock(std::shared_ptr<const void>& keep) const {
        if (watched_ && !(keep = watch_.lock())) return nullptr;
        return Get();
    }
    explicit operator bool() const { return IsAlive(); }
    T* operator->() const {
        if (!IsAlive()) throw platform::NullReferenceException("Object reference not set to an instance of an object.");
        return ptr_;
    }
    T& operator*() const { return *operator->(); }

    // Identity, also after destruction (a dead entry never matches a new
    // object that happens to reuse its address: the liveness token differs).
    template <class U>
    bool SameAs(const Binding<U>& other) const {
        const auto& w = other.Watch();
        return ptr_ == other.Raw() && life_ == other.LifeRef() && !watch_.owner_before(w) && !w.owner_before(watch_);
    }
    // True for a bound object that has been destroyed (or let go by its owners).
    bool IsDestroyed() const { return ptr_ && ((life_ && !life_->alive) || (watched_ && watch_.expired())); }

    const std::shared_ptr<platform::LifeToken>& LifeRef() const { return life_; }
    T* Raw() const { return ptr_; }
    const std::shared_ptr<T>& Owned() const { return owned_; }
    const std::weak_ptr<const void>& Watch() const { return watch_; }
    bool Watched() const { return watched_; }

private:
    std::shared_ptr<platform::LifeToken> life_;
    T* ptr_ = nullptr;
    std::shared_ptr<T> owned_;
    std::weak_ptr<const void> watch_;
    bool watched_ = false;
};

template <class T>
bool operator==(const Binding<T>& b, std::nullptr_t) { return !b.IsAlive(); }

}  // namespace Engine::DI
