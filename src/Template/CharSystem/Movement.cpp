/*
 * Binds a mover to a node and turns that node step by step toward a wanted heading. Reset must
 * come first, because transform throws until a node is bound. SetDirection then stores the
 * heading, Look turns toward it and isLooking tells whether it is reached.
 */
#include "Template/CharSystem/Movement.h"

#include <cmath>

#include "Template/CharSystem/Exceptions/NonIntializedException.h"
#include "platform/core/Exceptions.h"

namespace Template::CharSystem {

namespace {
constexpr float kEpsilon = 1e-5f;

// With the target 5 away and maxStep 2, the result lies 2/5 of the way along. Nearer targets are
// returned exactly, which prevents overshoot and a division by zero.
glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    if (length <= maxStep || length < kEpsilon) return to;
    return from + d / length * maxStep;
}
}  // namespace

platform::SceneNode& Movement::transform() const {
    if (m_Transform == nullptr)
        throw Exceptions::NonIntializedException(
            "The object is didn't intialized please call the function Reset() before.");
    return m_Transform->Node();
}

void Movement::Reset(platform::SceneNode* transform, bool enableMove, bool enableLook) {
    if (!transform) throw platform::ArgumentNullException("The transform has a null value!...");
    m_Transform = platform::Ref<platform::SceneObject>(&transform->Owner());
    m_EnableMove = enableMove;
    m_EnableLook = enableLook;
    m_Direction = transform->Forward();
}

void Movement::SetDirection(const glm::vec3& direction) {
    // Height is dropped before normalizing: (3, 5, 4) becomes (0.6, 0, 0.8).
    const glm::vec3 flat(direction.x, 0.0f, direction.z);
    const float length = glm::length(flat);
    m_Direction = length < kEpsilon ? glm::vec3(0.0f) : flat / length;
}

bool Movement::isLooking() const {
    const glm::vec3 forward = transform().Forward();
    const float a = glm::length(forward), b = glm::length(m_Direction);
    // With no heading wanted there is nothing left to turn to, so this counts as looking.
    if (a < kEpsilon || b < kEpsilon) return true;
    // Rounding can push the quotient just past 1, where acos gives NaN and the comparison would
    // fail.
    const float cosine = glm::clamp(glm::dot(forward, m_Direction) / (a * b), -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine)) <= 1.0f;
}

void Movement::Look(float deltaTime) {
    if (glm::length(m_Direction) < kEpsilon || !AllowLook()) return;
    platform::SceneNode& node = transform();
    const glm::vec3 next = MoveTowards(node.Forward(), m_Direction, m_LookingSpeed * deltaTime);
    if (glm::length(next) >= kEpsilon) node.SetForward(next);
}

}  // namespace Template::CharSystem
