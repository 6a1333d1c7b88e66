/*
 * Steers a follower by recomputing its place from the leader's current position and facing in each
 * physics step, so the column swings round with the leader. It stays idle until it has both a
 * leader and membership of the crowd.
 */
#include "example2/SubCharacter.h"

#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/RigidBody.h"

namespace example2 {

void SubCharacter::OnCreate() {
    _destinator = std::make_unique<Template::CharSystem::DestinatorPhysics>(FindComponentRef<platform::RigidBody>(),
                                                                           _movingSpeed, 20.0f);
    _destinator->Reset(&Node(), true, true);
}

// Needs a leader. With a spacing of 1.3, placement 0 is 1.3 behind and 0.65 to the left; placement
// 3 is in row 2, 2.6 behind and 0.65 to the right.
glm::vec3 SubCharacter::Place() const {
    const platform::SceneNode& leader = _leader->Node();
    // Two files behind the leader, alternating sides.
    const float row = static_cast<float>(_idPlacement / 2 + 1);
    const float side = _idPlacement % 2 == 0 ? -0.5f : 0.5f;
    return leader.Position() - leader.Forward() * (row * _spacing) + leader.Right() * (side * _spacing);
}

void SubCharacter::OnPhysicsStep() {
    if (!_inCrowd || _leader == nullptr) return;
    const float step = GetRuntime().GetTime().DeltaTime();
    glm::vec3 place = Place();
    // The follower keeps its own height, so the leader's height does not pull the target up or
    // down.
    place.y = Node().Position().y;
    _destinator->SetDestination(place, true);
    // Stand still once in place instead of pushing on.
    if (_destinator->isDestinated()) {
        const glm::vec3 v = FindComponent<platform::RigidBody>()->Velocity();
        // Only the horizontal velocity is cleared; keeping y lets a falling follower go on
        // falling.
        FindComponent<platform::RigidBody>()->SetVelocity({0.0f, v.y, 0.0f});
        return;
    }
    _destinator->Move(step);
    _destinator->Look(step);
}

}  // namespace example2

PLATFORM_REGISTER_COMPONENT(example2::SubCharacter, "example2.SubCharacter")
