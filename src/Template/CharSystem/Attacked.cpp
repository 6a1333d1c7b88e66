#include "Template/CharSystem/Attacked.h"

#include <algorithm>

#include "Template/CharSystem/IDamage.h"
#include "platform/core/TypeRegistry.h"

namespace Template::CharSystem {

// Only the lower bound: the store keeps no maximum, and bounding by the
// damage dealt would heal a strong character down to one hit's worth.
void Attacked::TakeDamage(const IDamage& damage, float deltaTime) {
    m_HitPoint = std::max(0.0f, m_HitPoint - damage.value() * deltaTime);
}

void Attacked::MakeDead(const IDamage&) { m_HitPoint = 0.0f; }

}  // namespace Template::CharSystem

PLATFORM_REGISTER_RECORD(Template::CharSystem::Attacked, "Template.CharSystem.Attacked")
