#pragma once
// Multicast callback. Subscribers are called synchronously in subscription
// order. A member-function subscriber is identified by (target, function), so
// unsubscribing the same pair removes it; a subscriber whose target is gone
// (engine object destroyed, shared owner released) is skipped, never called.
//
//   Callback<int> changed;
//   changed.Subscribe(this, &Label::OnChanged);
//   changed.Invoke(5);

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/KeptAllocator.h"
#include "platform/core/Object.h"

namespace platform {

template <class... Args>
class Callback {
public:
    using Id = uint64_t;

    // Member function of an engine object: skipped once the object is destroyed.
    // Held as (target, function) with a typed trampoline: subscribing
    // allocates nothing once the list has room.
    template <class T>
    void Subscribe(T* target, void (T::*fn)(Args...)) {
        if (!target) return;
        Entry e;
        e.key = MakeKey(target, fn);
        if constexpr (std::is_base_of_v<Object, T>) e.life = target->Life();
        e.member = &CallMember<T>;
        Add(std::move(e));
    }
    // Member function of a shared plain object: skipped once its owners let go.
    template <class T>
    void Subscribe(const std::shared_ptr<T>& target, void (T::*fn)(Args...)) {
        if (!target) return;
        Entry e;
        e.key = MakeKey(target.get(), fn);
        e.weak = std::shared_ptr<void>(target, const_cast<std::remove_cv_t<T>*>(target.get()));
        e.shared = true;
        e.member = &CallMember<T>;
        Add(std::move(e));
    }
    template <class T>
    void Unsubscribe(T* target, void (T::*fn)(Args...)) {
        RemoveKey(MakeKey(target, fn));
    }
    template <class T>
    void Unsubscribe(const std::shared_ptr<T>& target, void (T::*fn)(Args...)) {
        RemoveKey(MakeKey(target.get(), fn));
    }

    // Whether (target, function) is subscribed and its target still alive.
    template <class T>
    bool Contains(const T* target, void (T::*fn)(Args...)) const {
        const Key k = MakeKey(target, fn);
        for (const auto& e : entries_)
            if (!e.removed && e.key == k && Live(e)) return true;
        return false;
    }

    // Free function or lambda; removed with the returned id.
    Id Subscribe(std::function<void(Args...)> fn) {
        Entry e;
        e.key.id = ++nextId_;
        e.call = MakeCall(std::move(fn));
        const Id id = e.key.id;
        Add(std::move(e));
        return id;
    }
    // Lambda tied to an engine object's life.
    Id Subscribe(const Object& owner, std::function<void(Args...)> fn) {
        Entry e;
        e.key.id = ++nextId_;
        e.life = owner.Life();
        e.call = MakeCall(std::move(fn));
        const Id id = e.key.id;
        Add(std::move(e));
        return id;
    }
    void Unsubscribe(Id id) {
        Key k;
        k.id = id;
        RemoveKey(k);
    }

    void Invoke(Args... args) {
        ++depth_;
        struct DepthGuard {
            Callback* self;
            ~DepthGuard() {
                if (--self->depth_ == 0 && self->dirty_) self->Compact();
            }
        } guard{this};
        // Subscribers added during the call are not called in it.
        const size_t n = entries_.size();
        for (size_t i = 0; i < n && i < entries_.size(); ++i) {
            Entry& e = entries_[i];
            if (e.removed) continue;
            if (e.life && !e.life->alive) {
                // Gone for good: dropped once the call ends, so that a list
                // that outlives its subscribers does not keep them all.
                dirty_ = true;
                continue;
            }
            // entries_ may grow (and move) during the call, or the entry be
            // removed: the call runs on copies (the key, the shared target's
            // lock, the function's shared handle), which do not allocate.
            if (e.member) {
                const Key key = e.key;
                const auto member = e.member;
                if (e.shared) {
                    const std::shared_ptr<void> held = e.weak.lock();
                    if (!held) continue;
                    member(key, args...);
                } else {
                    member(key, args...);
                }
                continue;
            }
            const std::shared_ptr<const Function> call = e.call;
            (*call)(args...);
        }
    }
    void operator()(Args... args) { Invoke(args...); }

    // Room for n subscribers, so that the first ones to come allocate
    // nothing (an owner made at a spawn whose listeners subscribe later,
    // in the middle of a frame).
    void Reserve(size_t n) { entries_.reserve(n); }

    size_t Count() const {
        size_t n = 0;
        for (auto& e : entries_)
            if (!e.removed && Live(e)) ++n;
        return n;
    }
    bool Empty() const { return Count() == 0; }
    void Clear() {
        for (auto& e : entries_) e.removed = true;
        dirty_ = true;
        if (depth_ == 0) Compact();
    }

private:
    struct Key {
        const void* target = nullptr;
        unsigned char fn[sizeof(void (Object::*)()) * 2] = {};
        Id id = 0;
        bool operator==(const Key& o) const {
            return target == o.target && id == o.id && std::memcmp(fn, o.fn, sizeof(fn)) == 0;
        }
    };
    using Function = std::function<void(Args...)>;
    struct Entry {
        Key key;
        std::shared_ptr<LifeToken> life;
        // A member subscriber: calls key.fn on key.target.
        void (*member)(const Key&, Args...) = nullptr;
        // The target of a shared plain object's member (shared is set).
        std::weak_ptr<void> weak;
        // A free function or lambda (member is null).
        std::shared_ptr<const Function> call;
        bool shared = false;
        bool removed = false;
    };
    static bool Live(const Entry& e) { return (!e.life || e.life->alive) && (!e.shared || !e.weak.expired()); }
    template <class T>
    static void CallMember(const Key& k, Args... a) {
        void (T::*fn)(Args...);
        std::memcpy(&fn, k.fn, sizeof(fn));
        T* target = static_cast<T*>(const_cast<void*>(k.target));
        (target->*fn)(std::forward<Args>(a)...);
    }
    template <class F>
    static std::shared_ptr<const Function> MakeCall(F&& fn) {
        return std::make_shared<const Function>(std::forward<F>(fn));
    }

    template <class T, class F>
    static Key MakeKey(const T* target, F fn) {
        static_assert(sizeof(F) <= sizeof(Key::fn), "member pointer too large");
        Key k;
        k.target = target;
        std::memcpy(k.fn, &fn, sizeof(F));
        return k;
    }
    void Add(Entry e) {
        // Before the list grows, make room of subscribers that are gone
        // (a list subscribed to at each spawn and rarely called).
        if (entries_.size() == entries_.capacity() && depth_ == 0) Compact();
        entries_.push_back(std::move(e));
    }
    void RemoveKey(const Key& k) {
        for (auto& e : entries_) {
            if (!e.removed && e.key == k) {
                e.removed = true;
                dirty_ = true;
                break;
            }
        }
        if (depth_ == 0 && dirty_) Compact();
    }
    void Compact() {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [](const Entry& e) { return e.removed || !Live(e); }),
                       entries_.end());
        dirty_ = false;
    }

    KeptVector<Entry> entries_;  // kept blocks: lists come and go with their owners
    Id nextId_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace platform
