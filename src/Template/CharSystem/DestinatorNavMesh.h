#pragma once
// Walks to its destination with a navigation agent; the agent moves the node.

#include "Template/CharSystem/Destinator.h"
#include "platform/core/TypeBuilder.h"
#include "platform/navigation/NavAgent.h"

namespace Template::CharSystem {

class DestinatorNavMesh : public Destinator {
public:
    static void Describe(platform::TypeBuilder<DestinatorNavMesh>& t) {
        t.Field("m_MovingSpeed", static_cast<float DestinatorNavMesh::*>(&DestinatorNavMesh::m_MovingSpeed))
            .Field("m_LookingSpeed", static_cast<float DestinatorNavMesh::*>(&DestinatorNavMesh::m_LookingSpeed))
            .Field("m_Agent", &DestinatorNavMesh::m_Agent);
    }

    DestinatorNavMesh() = default;
    DestinatorNavMesh(platform::Ref<platform::NavAgent> agent, float movingSpeed, float lookingSpeed)
        : Destinator(movingSpeed, lookingSpeed), m_Agent(std::move(agent)) {}

    // The agent's speed.
    float Speed() const override { return m_Agent->Speed(); }
    void Reset(platform::SceneNode* transform, bool enableMove, bool enableLook) override;
    // Puts the agent exactly on the node, then sends it.
    void SetDestination(const glm::vec3& destination, bool autoDirection) override;
    void SetMovingSpeed(float newSpeed) override;
    void IncreaseSpeedIn(float multiplier) override { SetMovingSpeed(m_Agent->Speed() * multiplier); }

protected:
    void MoveHandle(float) override {}

private:
    platform::Ref<platform::NavAgent> m_Agent;
};

}  // namespace Template::CharSystem
