#pragma once
// A reference held by the container and the event channels. Engine objects
// (components, data assets) are held weakly, so a destroyed object reads as
// null; plain objects are either shared (the binding keeps them alive) or
// borrowed (the caller keeps them alive for as long as they are bound).

#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/core/Exceptions.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace Engine::DI {

template <class T>
class Binding {
public:
    Binding() = default;
    Binding(std::nullptr_t) {}

    // An engine object is held weakly; any other object is borrowed.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Binding(U* object) : ptr_(object) {
        if (!object) return;
        if constexpr (std::is_base_of_v<platform::Object, U>) {
            life_ = static_cast<const platform::Object*>(object)->Life();
        } else if constexpr (std::is_polymorphic_v<U>) {
            if (auto* o = dynamic_cast<const platform::Object*>(object)) life_ = o->Life();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Binding(const platform::Ref<U>& ref) : life_(ref.LifeRef()), ptr_(ref.Raw()) {}
    // Shared plain object (value records registered as a copy).
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Binding(std::shared_ptr<U> owned) : ptr_(owned.get()), owned_(std::move(owned)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Binding(const Binding<U>& other) : life_(other.LifeRef()), ptr_(other.Raw()), owned_(other.Owned()) {}

    // Null when nothing is bound or the bound engine object was destroyed.
    T* Get() const { return IsAlive() ? ptr_ : nullptr; }
    bool IsAlive() const { return ptr_ && (!life_ || life_->alive); }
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
        return ptr_ == other.Raw() && life_ == other.LifeRef();
    }
    // True for a bound engine object that has been destroyed.
    bool IsDestroyed() const { return ptr_ && life_ && !life_->alive; }

    const std::shared_ptr<platform::LifeToken>& LifeRef() const { return life_; }
    T* Raw() const { return ptr_; }
    const std::shared_ptr<T>& Owned() const { return owned_; }

private:
    std::shared_ptr<platform::LifeToken> life_;
    T* ptr_ = nullptr;
    std::shared_ptr<T> owned_;
};

template <class T>
bool operator==(const Binding<T>& b, std::nullptr_t) { return !b.IsAlive(); }

}  // namespace Engine::DI
