/*
 * Walking is a loop closed by the mover: OnCreate subscribes NextDestination to its arrivals, the
 * first target is set at start, and physics steps carry the enemy on until the next arrival picks
 * another target. The mover must therefore exist before start and before the first step.
 */
#include "example1/WanderingEnemy.h"

#include <algorithm>

#include "Template/CharSystem/Attacked.h"
#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"

namespace example1 {

using namespace Template::CharSystem;

void WanderingEnemy::OnCreate() {
    WakeUp();
    _destinator = CreateDestinator();
    _destinator->Reset(&Node(), true, true);
    _destinator->SubscribeOnReached(this, &WanderingEnemy::NextDestination);
}

std::shared_ptr<IAttacked> WanderingEnemy::DefineAttacked() { return std::make_shared<Attacked>(_settings.hitPoint); }

void WanderingEnemy::NextDestination() {
    platform::Random& random = GetRuntime().GetRandom();
    // The ends are sorted so that a range entered backwards still works: (6, -6) is used as -6 to
    // 6.
    const glm::vec2 x(std::min(_settings.rangeX.x, _settings.rangeX.y), std::max(_settings.rangeX.x, _settings.rangeX.y));
    const glm::vec2 z(std::min(_settings.rangeZ.x, _settings.rangeZ.y), std::max(_settings.rangeZ.x, _settings.rangeZ.y));
    // The target keeps the enemy's current height, so only x and z are random.
    const glm::vec3 target(random.Range(x.x, x.y), Node().Position().y, random.Range(z.x, z.y));
    _destinator->SetDestination(target, true);
}

void WanderingEnemy::OnPhysicsStep() {
    // A dead enemy stays put even if a step still reaches it.
    if (isDead()) return;
    const float step = GetRuntime().GetTime().DeltaTime();
    _destinator->Move(step);
    _destinator->Look(step);
}

void WanderingEnemy::OnDead(const IDamage*) { GetRuntime().Destroy(Owner()); }

}  // namespace example1

PLATFORM_REGISTER_RECORD(example1::EnemySettings, "example1.EnemySettings")
PLATFORM_REGISTER_COMPONENT(example1::WanderingEnemy, "example1.WanderingEnemy")
