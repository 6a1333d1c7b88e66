#pragma once
// A follower of the leader's crowd: runs on its rigid body to its place in
// a column behind the leader, the placement number deciding the place.

#include <memory>

#include "Template/CharSystem/DestinatorPhysics.h"
#include "Template/CharSystem/ISubCharacter.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace example2 {

class SubCharacter : public platform::Behaviour, public Template::CharSystem::ISubCharacter {
public:
    static void Describe(platform::TypeBuilder<SubCharacter>& t) {
        t.Field("_movingSpeed", &SubCharacter::_movingSpeed, platform::FieldRange<float>{0.0f, 100.0f})
            .Field("_spacing", &SubCharacter::_spacing, platform::FieldRange<float>{0.1f, 100.0f});
    }

    int32_t idPlacement() const override { return _idPlacement; }
    void SetIdPlacement(int32_t id) override { _idPlacement = id; }
    void OnAdded() override { _inCrowd = true; }
    void OnDeleted() override { _inCrowd = false; }

    void SetLeader(platform::Behaviour* leader) { _leader = platform::Ref<platform::Behaviour>(leader); }
    bool inCrowd() const { return _inCrowd; }
    // Where the follower is heading, behind the leader.
    glm::vec3 Place() const;

    void OnCreate() override;
    void OnPhysicsStep() override;

private:
    float _movingSpeed = 9.0f;  // world units per second
    float _spacing = 1.3f;      // world units between places
    int32_t _idPlacement = 0;
    bool _inCrowd = false;
    platform::Ref<platform::Behaviour> _leader;
    std::unique_ptr<Template::CharSystem::DestinatorPhysics> _destinator;
};

}  // namespace example2
