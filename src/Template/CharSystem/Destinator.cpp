/*
 * Tracks a destination and its arrival report: SetDestination arms the report, and Move lets the
 * subclass step through MoveHandle before it checks the distance.
 */
#include "Template/CharSystem/Destinator.h"

namespace Template::CharSystem {

namespace {
constexpr float kReachSquared = 0.1f;  // world units squared
}

void Destinator::Reset(platform::SceneNode* transform, bool enableMove, bool enableLook) {
    Movement::Reset(transform, enableMove, enableLook);
    m_OnReached.Clear();
    m_Destination = transform->Position();
}

bool Destinator::isDestinated() const {
    const glm::vec3 d = transform().Position() - m_Destination;
    // Compares squares: 0.3 units away gives 0.09 and has arrived, 0.4 gives 0.16 and has not.
    return glm::dot(d, d) <= kReachSquared;
}

void Destinator::SetDestination(const glm::vec3& destination, bool autoDirection) {
    if (autoDirection) m_Direction = destination - transform().Position();
    m_Destination = destination;
    m_IsOnDestination = false;
}

void Destinator::Move(float deltaTime) {
    if (!AllowMove()) return;
    MoveHandle(deltaTime);
    if (isDestinated() && !m_IsOnDestination) {
        // Set before the callbacks, so a SetDestination made inside one stays armed.
        m_IsOnDestination = true;
        m_OnReached.Invoke();
        OnReached();
    }
}

}  // namespace Template::CharSystem
