#pragma once
// Base of the movers that walk to a point. Arrival (within sqrt(0.1) world
// units) is reported once per destination, from Move.

#include "Template/CharSystem/IDestinator.h"
#include "Template/CharSystem/Movement.h"
#include "platform/core/Callback.h"

namespace Template::CharSystem {

class Destinator : public Movement, public IDestinator {
public:
    using Movement::Movement;

    bool isMoving() const override { return AllowMove() && !isDestinated(); }
    // Also drops every arrival listener and stands on its own position.
    void Reset(platform::SceneNode* transform, bool enableMove, bool enableLook) override;
    void Move(float deltaTime) override;

    float Speed() const override { return 0.0f; }
    bool isDestinated() const override;
    glm::vec3 destination() const override { return m_Destination; }
    void IncreaseSpeedIn(float) override {}
    // autoDirection: heads straight at the point (height included, not normalised).
    void SetDestination(const glm::vec3& destination, bool autoDirection) override;
    void OnReached() override {}

protected:
    virtual void MoveHandle(float deltaTime) = 0;
    platform::Callback<>& OnReachedEvent() override { return m_OnReached; }

    Destinator() = default;

    glm::vec3 m_Destination{0.0f};

private:
    platform::Callback<> m_OnReached;
    bool m_IsOnDestination = true;
};

}  // namespace Template::CharSystem
