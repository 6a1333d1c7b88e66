#pragma once
// A short burst of particles thrown out from its object's position (dust,
// debris). The particles live in world space, so the object can be moved or
// detached after playing without dragging them along. With destroyWhenDone
// the object destroys itself once its last particle has died.
//
// An effect detached from the object it came from (a burst that was a child
// when enabled and has no parent now) plays to its end whatever happens to
// that object, then destroys its own object like destroyWhenDone: a dying
// character's dust stays visible after the character is gone and leaves
// nothing behind.

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/TypeBuilder.h"

namespace platform {

class ParticleBurst : public Component {
public:
    // Limits of the fields that drive work and memory, checked when a file
    // or a setter gives them.
    static constexpr int kMaxCount = 10000;           // particles per Play
    static constexpr float kMaxLifetime = 60.0f;      // seconds
    static constexpr float kMaxSpeed = 1000.0f;       // world units per second

    static void Describe(TypeBuilder<ParticleBurst>& t) {
        t.Field("count", &ParticleBurst::count_, FieldRange<int>{0, kMaxCount})
            .Field("lifetime", &ParticleBurst::lifetime_, FieldRange<float>{0.0f, kMaxLifetime})
            .Field("speed", &ParticleBurst::speed_, FieldRange<float>{0.0f, kMaxSpeed})
            .Field("size", &ParticleBurst::size_)
            .Field("endSize", &ParticleBurst::endSize_)
            .Field("color", &ParticleBurst::color_)
            .Field("endColor", &ParticleBurst::endColor_)
            .Field("gravity", &ParticleBurst::gravity_)
            .Field("spread", &ParticleBurst::spread_)
            .Field("playOnEnable", &ParticleBurst::playOnEnable_)
            .Field("destroyWhenDone", &ParticleBurst::destroyWhenDone_);
    }

    // Emits count particles now (a second Play adds another burst).
    void Play();
    bool IsPlaying() const;
    // Removes this burst's live particles.
    void Stop();

    // Particles per Play. [Limit: 0..kMaxCount] (ArgumentOutOfRangeException)
    int Count() const { return count_; }
    void SetCount(int n);
    // Seconds a particle lives (each 70-100% of it). [Limit: 0..kMaxLifetime]
    float Lifetime() const { return lifetime_; }
    void SetLifetime(float s);
    bool DestroyWhenDone() const { return destroyWhenDone_; }
    void SetDestroyWhenDone(bool v) { destroyWhenDone_ = v; }

    // A child when enabled, without a parent now.
    bool IsDetached() const;

    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class ParticleSystem;
    int count_ = 16;              // [Limit: 0..kMaxCount]
    float lifetime_ = 0.8f;       // seconds [Limit: 0..kMaxLifetime]
    float speed_ = 2.0f;          // world units per second, each particle 50-100% of it [Limit: 0..kMaxSpeed]
    float size_ = 0.25f;          // world units at birth
    float endSize_ = 0.05f;       // at death
    glm::vec4 color_{0.8f, 0.75f, 0.7f, 1.0f};
    glm::vec4 endColor_{0.8f, 0.75f, 0.7f, 0.0f};
    glm::vec3 gravity_{0.0f, -4.0f, 0.0f};  // world units per second squared
    float spread_ = 180.0f;       // degrees from the object's up: 180 throws all round
    bool playOnEnable_ = false;
    bool destroyWhenDone_ = false;
    bool played_ = false;
    bool enabledAsChild_ = false;
};

}  // namespace platform
