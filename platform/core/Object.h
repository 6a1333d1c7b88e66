#pragma once
// Base of everything the engine creates and destroys. Each object owns a
// liveness token; weak references (Ref<T>) share the token and read "gone"
// once the object has been destroyed, even before its memory is released.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

namespace platform {

struct LifeToken {
    bool alive = true;
    // Set when destruction was requested; the object lives until end of frame.
    bool destroyRequested = false;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool IsAlive() const { return life_->alive; }
    bool IsDestroyRequested() const { return life_->destroyRequested; }
    const std::shared_ptr<LifeToken>& Life() const { return life_; }

    // Unique for the run; never reused.
    uint64_t InstanceId() const { return id_; }

    // Engine only: the object's owner calls these while destroying it.
    void MarkDestroyRequested() { life_->destroyRequested = true; }
    // Engine only, for a pooled copy kept instead of destroyed: the old
    // identity ends as if destroyed (handles to it compare equal to nullptr)
    // and the object lives on under a new one and a new instance id.
    void Renew();
    void MarkDead() { life_->alive = false; }

    // Objects are made and freed all game long (characters at each press,
    // the copies a pool makes while it fills, their components), so their
    // memory comes from kept blocks by size (KeptBlocks) and making one
    // allocates nothing once as many have been alive at once. Under
    // AddressSanitizer it comes from the heap, so that a use of a freed
    // object is still reported after its memory would have been reused.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    // Over-aligned object types come from the heap as usual.
    static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
    static void operator delete(void* p, std::align_val_t a) noexcept { ::operator delete(p, a); }

private:
    std::shared_ptr<LifeToken> life_;
    std::string name_;
    uint64_t id_;
};

}  // namespace platform
