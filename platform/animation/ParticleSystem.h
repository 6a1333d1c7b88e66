#pragma once
// Simulates the particles of every ParticleBurst, in game time, each frame
// after the routines. Drawing is the renderer's: in its render pass it asks
//
//   runtime.GetSubsystem<ParticleSystem>().ForEachParticle(
//       [&](const Particle& p) { /* camera-facing quad at p.position, p.size, p.color */ });
//
// Positions are world units; colours RGBA in [0, 1] (alpha fades by default).

#include <cstddef>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/KeptAllocator.h"
#include "platform/core/Ref.h"
#include "platform/core/Subsystem.h"

namespace platform {

class Runtime;
class ParticleBurst;

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};
    float size = 0.0f;
    float age = 0.0f;       // seconds since birth
    float lifetime = 0.0f;  // seconds
};

class ParticleSystem : public Subsystem {
public:
    explicit ParticleSystem(Runtime& runtime) : runtime_(runtime) { spare_.reserve(kMaxSpare); }
    int Order() const override { return 40; }
    void OnLateFrame(float deltaTime) override;

    // Live particles, oldest burst first.
    void ForEachParticle(const std::function<void(const Particle&)>& fn) const;
    size_t ParticleCount() const;

    // Engine internals (bursts).
    void Emit(ParticleBurst& burst);
    void Remove(const ParticleBurst& burst);
    bool HasParticles(const ParticleBurst& burst) const;

private:
    struct Burst {
        Ref<ParticleBurst> owner;
        const ParticleBurst* raw = nullptr;
        glm::vec4 startColor{1.0f}, endColor{1.0f};
        float startSize = 0.0f, endSize = 0.0f;
        glm::vec3 gravity{0.0f};
        bool destroyWhenDone = false;
        KeptVector<Particle> particles;
    };
    // Drops the bursts for which drop(burst) is true; their particle lists
    // are kept for the next bursts.
    template <class Drop>
    void DropBursts(Drop drop);

    // Particle lists of ended bursts, kept with their room: a burst at each
    // death would otherwise allocate its list.
    static constexpr size_t kMaxSpare = 64;
    std::vector<KeptVector<Particle>> spare_;
    Runtime& runtime_;
    std::vector<Burst> bursts_;
    std::vector<Ref<ParticleBurst>> finished_;  // scratch of OnLateFrame, kept for its capacity
};

}  // namespace platform
