/*
 * Emits bursts of particles for scene components and simulates them. Playing a component copies
 * its look and gravity into a new burst; each late frame then ages, moves and recolours the
 * particles until the burst is empty and dropped. Bursts are matched to their component by
 * address, so stopping or destroying it removes all of them. The particle lists of dropped bursts
 * go to a spare pool that later bursts draw from.
 */
#include "platform/animation/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/ParticleBurst.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

// Adds a burst to those already flying; earlier ones of this component carry on.
void ParticleBurst::Play() {
    played_ = true;
    GetRuntime().GetSubsystem<ParticleSystem>().Emit(*this);
}

bool ParticleBurst::IsPlaying() const {
    const auto* s = GetRuntime().FindSubsystem<ParticleSystem>();
    return s && s->HasParticles(*this);
}

void ParticleBurst::Stop() {
    if (auto* s = GetRuntime().FindSubsystem<ParticleSystem>()) s->Remove(*this);
}

void ParticleBurst::SetCount(int n) {
    if (n < 0 || n > kMaxCount) throw ArgumentOutOfRangeException("A burst's count must be in 0..10000.");
    count_ = n;
}

void ParticleBurst::SetLifetime(float s) {
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    if (!(s >= 0.0f && s <= kMaxLifetime))
        throw ArgumentOutOfRangeException("A burst's lifetime must be in 0..60 seconds.");
    lifetime_ = s;
}

// True only for an object that had a parent when enabled and has none now; one enabled as a root
// never counts as detached.
bool ParticleBurst::IsDetached() const { return enabledAsChild_ && !Node().Parent(); }

void ParticleBurst::OnEnable() {
    if (Node().Parent()) enabledAsChild_ = true;
    if (playOnEnable_) Play();
}

void ParticleBurst::OnDestroy() { Stop(); }

void ParticleSystem::Emit(ParticleBurst& b) {
    Burst burst;
    burst.owner = Ref<ParticleBurst>(&b);
    burst.raw = &b;
    burst.startColor = b.color_;
    burst.endColor = b.endColor_;
    burst.startSize = b.size_;
    burst.endSize = b.endSize_;
    burst.gravity = b.gravity_;
    burst.destroyWhenDone = b.destroyWhenDone_;
    const int count = std::clamp(b.count_, 0, ParticleBurst::kMaxCount);
    // A spare list arrives cleared but with its old capacity, so the reserve below often has
    // nothing to allocate.
    if (!spare_.empty()) {
        burst.particles = std::move(spare_.back());
        spare_.pop_back();
    }
    burst.particles.reserve(static_cast<size_t>(count));
    const SceneNode& node = b.Node();
    const glm::vec3 origin = node.Position();
    const glm::quat rotation = node.Rotation();
    // Lowest height on the unit sphere: spread 0 gives 1 (straight up), 90 gives 0 (a half
    // sphere), 180 gives -1 (all directions).
    const float cosSpread = std::cos(glm::radians(std::clamp(b.spread_, 0.0f, 180.0f)));
    Random& random = runtime_.GetRandom();
    for (int i = 0; i < count; ++i) {
        // Uniform over the spherical cap around the object's up.
        const float y = random.Range(cosSpread, 1.0f);
        const float angle = random.Range(0.0f, glm::two_pi<float>());
        // Equal height bands of a sphere have equal area, so a uniform y spreads directions
        // evenly. The max keeps rounding from handing sqrt a negative.
        const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
        const glm::vec3 dir = rotation * glm::vec3(r * std::cos(angle), y, r * std::sin(angle));
        Particle p;
        p.position = origin;
        p.velocity = dir * (b.speed_ * random.Range(0.5f, 1.0f));
        p.color = b.color_;
        p.size = b.size_;
        // A lifetime of 2 seconds yields 1.4 to 2, so the burst thins out instead of vanishing at
        // once.
        p.lifetime = std::max(0.0f, b.lifetime_ * random.Range(0.7f, 1.0f));
        burst.particles.push_back(p);
    }
    bursts_.push_back(std::move(burst));
}

// Closes the gaps in one pass and keeps the order, oldest first: dropping the second of three
// moves the third into slot 1, then erases the tail.
template <class Drop>
void ParticleSystem::DropBursts(Drop drop) {
    size_t kept = 0;
    for (size_t i = 0; i < bursts_.size(); ++i) {
        Burst& b = bursts_[i];
        if (drop(b)) {
            if (spare_.size() < kMaxSpare && b.particles.capacity() > 0) {
                b.particles.clear();
                spare_.push_back(std::move(b.particles));
            }
            continue;
        }
        if (kept != i) bursts_[kept] = std::move(b);
        ++kept;
    }
    bursts_.erase(bursts_.begin() + static_cast<std::ptrdiff_t>(kept), bursts_.end());
}

void ParticleSystem::Remove(const ParticleBurst& b) {
    DropBursts([&](const Burst& x) { return x.raw == &b; });
}

bool ParticleSystem::HasParticles(const ParticleBurst& b) const {
    return std::any_of(bursts_.begin(), bursts_.end(),
                       [&](const Burst& x) { return x.raw == &b && !x.particles.empty(); });
}

size_t ParticleSystem::ParticleCount() const {
    size_t n = 0;
    for (const Burst& b : bursts_) n += b.particles.size();
    return n;
}

void ParticleSystem::ForEachParticle(const std::function<void(const Particle&)>& fn) const {
    for (const Burst& b : bursts_)
        for (const Particle& p : b.particles) fn(p);
}

void ParticleSystem::OnLateFrame(float dt) {
    std::vector<Ref<ParticleBurst>>& finished = finished_;
    finished.clear();
    for (Burst& b : bursts_) {
        if (!b.owner) {
            b.particles.clear();  // its object is gone
            continue;
        }
        // One pass: each particle ages; a spent one is dropped unmoved, and
        // the rest move and close up behind the ones before them, in order.
        Particle* const ps = b.particles.data();
        const size_t n = b.particles.size();
        const glm::vec3 fall = b.gravity * dt;
        const glm::vec4 colorSpan = b.endColor - b.startColor;
        const float sizeSpan = b.endSize - b.startSize;
        size_t alive = 0;
        for (size_t i = 0; i < n; ++i) {
            Particle& p = ps[i];
            p.age += dt;
            // Tested before moving, so a particle with lifetime 0 goes on its first frame.
            if (p.age >= p.lifetime) continue;  // spent: the next alive one takes its place
            // Velocity changes before position: from rest, gravity -10 and dt 0.1 give velocity -1
            // and a move of -0.1 in that frame.
            p.velocity += fall;
            p.position += p.velocity * dt;
            // Age 0.5 of lifetime 2 gives k 0.25, a quarter of the way from start to end values.
            const float k = p.lifetime > 0.0f ? std::min(1.0f, p.age / p.lifetime) : 1.0f;
            p.color = b.startColor + colorSpan * k;
            p.size = b.startSize + sizeSpan * k;
            if (alive != i) ps[alive] = p;
            ++alive;
        }
        b.particles.resize(alive);
        if (b.particles.empty() && (b.destroyWhenDone || b.owner->IsDetached())) finished.push_back(b.owner);
    }
    // Must follow the loop above, which holds references into bursts_, and precede the destruction
    // below, since a component's OnDestroy reaches Remove and edits bursts_ as well.
    DropBursts([](const Burst& b) { return b.particles.empty(); });
    for (auto& f : finished) {
        // Another burst of the same object may still be flying.
        if (f && !HasParticles(*f)) runtime_.Destroy(&f->Owner());
    }
    // Lets go of the refs but keeps the capacity for the next frame.
    finished.clear();
}

}  // namespace platform

PLATFORM_REGISTER_COMPONENT(platform::ParticleBurst, "Platform.ParticleBurst")
