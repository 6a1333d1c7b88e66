#pragma once
// Weak reference to an engine object (or to an interface it implements).
// Compares equal to nullptr once the object is destroyed; never dangles.

#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace platform {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    // From any engine object pointer; T may be an interface the object implements.
    template <class U, class = std::enable_if_t<std::is_base_of_v<Object, U>>>
    Ref(U* object) {
        if (object) Reset(object->Life(), static_cast<T*>(object));
    }

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : life_(other.LifeRef()), ptr_(other.Raw()) {}

    // Cross-cast: nullptr Ref when the object is not a T.
    template <class U>
    static Ref<T> Cast(const Ref<U>& other) {
        Ref<T> r;
        if (other) {
            if (T* p = dynamic_cast<T*>(other.Get())) r.Reset(other.LifeRef(), p);
        }
        return r;
    }
    // From an object pointer whose static type need not be related to T.
    static Ref<T> FromObject(Object* object) {
        Ref<T> r;
        if (object && object->IsAlive()) {
            if (T* p = dynamic_cast<T*>(object)) r.Reset(object->Life(), p);
        }
        return r;
    }

    bool IsAlive() const { return ptr_ && life_ && life_->alive; }
    explicit operator bool() const { return IsAlive(); }

    // nullptr when gone.
    T* Get() const { return IsAlive() ? ptr_ : nullptr; }
    T* operator->() const;
    T& operator*() const { return *operator->(); }

    // Identity survives destruction: two refs to the same (even destroyed)
    // object compare equal to each other, but both equal nullptr.
    template <class U>
    bool SameAs(const Ref<U>& other) const {
        return life_ == other.LifeRef();
    }

    const std::shared_ptr<LifeToken>& LifeRef() const { return life_; }
    T* Raw() const { return ptr_; }

    void Reset(std::shared_ptr<LifeToken> life, T* ptr) {
        life_ = std::move(life);
        ptr_ = ptr;
    }

private:
    std::shared_ptr<LifeToken> life_;
    T* ptr_ = nullptr;
};

template <class T>
bool operator==(const Ref<T>& r, std::nullptr_t) { return !r.IsAlive(); }
template <class T, class U>
bool operator==(const Ref<T>& a, const Ref<U>& b) {
    if (!a.IsAlive() && !b.IsAlive()) return true;
    return a.IsAlive() && b.IsAlive() && a.LifeRef() == b.LifeRef();
}

}  // namespace platform

#include "platform/core/Exceptions.h"

namespace platform {
template <class T>
T* Ref<T>::operator->() const {
    if (!IsAlive()) throw NullReferenceException("Object reference not set to an instance of an object.");
    return ptr_;
}
}  // namespace platform
